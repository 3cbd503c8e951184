// The player's own settings: volumes, how looking turns, captions and their size, the size of
// the UI's text, the left-handed layout, how the on-screen joystick sits, the sticks' dead
// zone, the colour-blind-safe cues, and which keys and controller buttons do what. They live
// in the preference store under keys of our own ("hb." in front), all listed below, so they
// can never clash with the game's keys. Everything that applies them reads the store when it
// needs them (the window and the scenario runner once a frame), so a change applies at once
// and holds after a restart. May touch: the preference store.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/input/input_event.h"

namespace hb {

class Prefs;

// ---- every key the settings use (integers unless said)
inline constexpr std::string_view kMasterVolumeKey = "hb.masterVolume";    // percent
inline constexpr std::string_view kMusicVolumeKey = "hb.musicVolume";      // percent, kept while music is off
inline constexpr std::string_view kEffectsVolumeKey = "hb.effectsVolume";  // percent, kept while effects are off
// Earlier versions kept one turning speed for both axes; it still seeds both when they are absent.
inline constexpr std::string_view kLookSensitivityKey = "hb.lookSensitivity";
inline constexpr std::string_view kLookSensitivityXKey = "hb.lookSensitivityX";  // percent
inline constexpr std::string_view kLookSensitivityYKey = "hb.lookSensitivityY";  // percent
inline constexpr std::string_view kLookInvertKey = "hb.lookInvert";              // 1: dragging up looks down
inline constexpr std::string_view kCaptionsKey = "hb.captions";
inline constexpr std::string_view kCaptionSizeKey = "hb.captionSize";  // percent
inline constexpr std::string_view kTextSizeKey = "hb.textSize";        // percent
inline constexpr std::string_view kLeftHandedKey = "hb.leftHanded";
inline constexpr std::string_view kFloatingJoystickKey = "hb.floatingJoystick";  // 1: the stick centres under the thumb
inline constexpr std::string_view kDeadZoneKey = "hb.deadZone";                  // percent of the stick's travel
inline constexpr std::string_view kColourCuesKey = "hb.colourCues";              // 1: shapes and words beside colours
// Text keys: "hb.key." + action name holds a key name, "hb.pad." + action name a button name.
inline constexpr std::string_view kKeyBindingPrefix = "hb.key.";
inline constexpr std::string_view kPadBindingPrefix = "hb.pad.";

struct Range {
  int min;
  int max;
  int fallback;
  int step;  // what one press of a settings screen's + or - moves
};
inline constexpr Range kVolumeRange{0, 100, 100, 10};
inline constexpr Range kLookRange{10, 400, 100, 10};
inline constexpr Range kCaptionSizeRange{50, 200, 100, 25};
inline constexpr Range kTextSizeRange{75, 150, 100, 25};
inline constexpr Range kDeadZoneRange{5, 50, 20, 5};
// Kept for callers that name the old single sensitivity's bounds.
inline constexpr int kMinLookSensitivity = kLookRange.min;
inline constexpr int kMaxLookSensitivity = kLookRange.max;
inline constexpr int kDefaultLookSensitivity = kLookRange.fallback;

// What a remappable key does. Arrows, Enter, Tab, Esc, Space and the F keys are not among the
// choices: they move the focus, press, go back and reach the window whatever the bindings say.
enum class BoundAction { forward, back, left, right, context, run, pause };
inline constexpr std::size_t kBoundActions = 7;
// The controller's remappable buttons: the first three actions that have one.
inline constexpr std::size_t kPadBoundActions = 3;  // context, run, pause
inline constexpr std::array<BoundAction, kPadBoundActions> kPadActions{BoundAction::context, BoundAction::run,
                                                                       BoundAction::pause};

std::string_view bound_action_name(BoundAction action);  // "forward", "context", ...
std::optional<BoundAction> bound_action_named(std::string_view name);
std::string_view key_name(input::Key key);  // "W", "Shift", "Space"; "?" for other
std::optional<input::Key> key_named(std::string_view name);
std::string_view pad_button_name(input::PadButton button);  // "A", "Start", "Up"
std::optional<input::PadButton> pad_button_named(std::string_view name);
// Whether a key or button may be given to an action (not one kept for navigation).
bool bindable(input::Key key);
bool bindable(input::PadButton button);

struct Bindings {
  std::array<input::Key, kBoundActions> keys{input::Key::w, input::Key::s, input::Key::a, input::Key::d,
                                             input::Key::e, input::Key::shift, input::Key::p};
  std::array<input::PadButton, kPadBoundActions> pad{input::PadButton::a, input::PadButton::x,
                                                     input::PadButton::start};

  input::Key key(BoundAction a) const { return keys[static_cast<std::size_t>(a)]; }
  std::optional<input::PadButton> pad_button(BoundAction a) const;
  std::optional<BoundAction> action_of(input::Key key) const;
  std::optional<BoundAction> action_of(input::PadButton button) const;
  // Gives the key to the action; an action that had it takes the action's old key, so no
  // key ever does two things and no action is left without one. False when not bindable.
  bool bind(BoundAction action, input::Key key);
  bool bind(BoundAction action, input::PadButton button);  // false for an action without a button
  friend bool operator==(const Bindings&, const Bindings&) = default;
};

struct PlayerSettings {
  int master_volume = kVolumeRange.fallback;
  int music_volume = kVolumeRange.fallback;
  int effects_volume = kVolumeRange.fallback;
  int look_sensitivity_x = kLookRange.fallback;  // percent
  int look_sensitivity_y = kLookRange.fallback;
  bool look_invert = false;
  bool captions = true;  // on unless the player turns them off: quiet, and they help everyone
  int caption_size = kCaptionSizeRange.fallback;
  int text_size = kTextSizeRange.fallback;
  bool left_handed = false;
  bool floating_joystick = false;
  int dead_zone = kDeadZoneRange.fallback;
  bool colour_cues = false;
  Bindings bindings;

  glm::vec2 look_scale() const {
    return glm::vec2{static_cast<float>(look_sensitivity_x), static_cast<float>(look_sensitivity_y)} / 100.0f;
  }
  float dead_zone_fraction() const { return static_cast<float>(dead_zone) / 100.0f; }
  friend bool operator==(const PlayerSettings&, const PlayerSettings&) = default;
};

// Absent keys read as the defaults; a stored number outside its range is brought into it and
// a key name that means nothing is ignored, each with a warning naming the key and the value.
PlayerSettings load_player_settings(const Prefs& prefs);
// The same for a reader that asks every frame: each warning once, remembered in told.
PlayerSettings load_player_settings(const Prefs& prefs, std::set<std::string>& told);
// Writes only the keys whose value differs from what the store holds.
void save_player_settings(Prefs& prefs, const PlayerSettings& settings);

}  // namespace hb
