/*
 * Turns a key action into a press on a HUD button. The search picks the object from the UI
 * service's element list, and the press is then handed back to that same service.
 */
#include "platform/input/key_shortcut.h"

#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "platform/core/world.h"

namespace hb {
namespace {

bool answers(const Object& object, ShortcutAction action) {
  bool marked = false;
  for (const KeyShortcut* k : object.get_components<KeyShortcut>())
    marked = marked || (k->enabled() && k->action == action);
  const ui::Button* button = object.get_component<ui::Button>();
  // One enabled marker for the action is enough, but a disabled or non-interactable button fails
  // here and the search moves on to elements further down.
  return marked && button && button->enabled() && button->interactable;
}

}  // namespace

Object* shortcut_target(const World& world, ShortcutAction action) {
  const ui::UiSystem* ui = world.service<ui::UiSystem>();
  if (!ui) return nullptr;
  const std::vector<ui::UiElement> elements = ui->elements();
  const ui::ScreenRect screen{{0.0f, 0.0f}, ui->screen_size()};
  // Walked from the back, so the later of two matching elements wins.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    // A button slid off the screen by an animation is out of reach of a finger too.
    if (screen.contains(it->rect.center()) && answers(*it->object, action)) return it->object;
  }
  return nullptr;
}

bool press_shortcut(World& world, ShortcutAction action) {
  ui::UiSystem* ui = world.service<ui::UiSystem>();
  Object* target = shortcut_target(world, action);
  return ui && target && ui->press_object(*target);
}

}  // namespace hb
