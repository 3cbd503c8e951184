#include "state/add_cash_splash_anim.h"

#include "platform/packages/tween.h"
#include "platform/ui/ui_rect.h"
#include "platform/core/world.h"

namespace hb {

namespace {

// The screen point a UI element's layout places: its pivot.
glm::vec2 pivot_on_screen(const Object& object) {
  const ui::ScreenRect rect = ui::screen_rect(object);
  const auto* layout = object.get_component<ui::UiRect>();
  return rect.min + rect.size() * (layout ? layout->pivot : glm::vec2{0.5f});
}

}  // namespace

void AddCashSplashAnim::start() {
  invoke([this] { DestroyThis(); }, kCashBadgeLife);
}

void AddCashSplashAnim::Aimate() {
  Object* target = pos.get();
  if (!target) return;
  Object& badge = object();
  if (!ui::root_canvas(badge) || !ui::root_canvas(*target)) {
    // Out in the world: x and y of the target, the badge's own depth.
    const glm::vec3 to = target->transform().position();
    Tween::move(badge, {to.x, to.y, badge.transform().position().z}, kCashBadgeFlight);
    return;
  }
  // On the HUD the layout places elements, so the flight is measured on the screen.
  const glm::vec2 shift = (pivot_on_screen(*target) - pivot_on_screen(badge)) / ui::ui_scale(badge);
  if (auto* layout = badge.get_component<ui::UiRect>()) {
    Tween::move_anchored(*layout, layout->anchored_position() + shift, kCashBadgeFlight);
  } else {
    Tween::move(badge, badge.transform().position() + glm::vec3{shift, 0.0f}, kCashBadgeFlight);
  }
}

void AddCashSplashAnim::DestroyThis() { world().destroy(object()); }

}  // namespace hb
