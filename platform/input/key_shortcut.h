// Marks a HUD button as the target of a key or controller button: the context action
// (E, Space, the controller's A), the run toggle (Shift, X) or pause (Esc, P, Start). The
// scene puts one beside the Button it belongs to; a key presses the topmost such button that
// is on screen and interactable, exactly as a tap on it would, so the game never learns
// whether a finger or a key did it. May touch: nothing outside itself.
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/ui_types.h"

namespace hb {

class World;

enum class ShortcutAction { context, run, pause };

inline constexpr ui::EnumNames<ShortcutAction, 3> kShortcutActionNames{{
    {ShortcutAction::context, "context"},
    {ShortcutAction::run, "run"},
    {ShortcutAction::pause, "pause"},
}};

class KeyShortcut : public Component {
 public:
  ShortcutAction action = ShortcutAction::context;
};

// The button a shortcut would press now: the topmost on-screen object whose enabled
// KeyShortcut names this action and whose Button is enabled and interactable.
Object* shortcut_target(const World& world, ShortcutAction action);
// Taps that button through the UI service; returns whether a button clicked.
bool press_shortcut(World& world, ShortcutAction action);

template <>
struct FieldCodec<ShortcutAction> {
  using Codec = ui::EnumFieldCodec<ShortcutAction, 3>;
  static void read(ShortcutAction& out, const Json& j, LoadContext&) { Codec::read(kShortcutActionNames, out, j); }
  static Json write(ShortcutAction v) { return Codec::write(kShortcutActionNames, v); }
  static std::string kind() { return Codec::kind(kShortcutActionNames); }
};

}  // namespace hb
