/*
 * Keeps the keyboard and controller focus on a button by rebuilding the list of tappable buttons
 * for each query. candidates filters the laid-out elements and sorts them; focused, step and move
 * work on that fresh list, so only a reference to one button is kept between calls. A remembered
 * button that is covered or disabled reads as no focus but is not forgotten, and counts again once
 * it can be tapped. activate sends its tap through UiSystem.
 */
#include "platform/ui/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace hb::ui {
namespace {

// The hit can be a child of the button, such as a label that takes touches, so the search climbs
// from the hit to its ancestors.
bool is_within(const Object* hit, const Object& button) {
  for (const Object* o = hit; o; o = o->parent()) {
    if (o == &button) return true;
  }
  return false;
}

struct Candidate {
  Object* object;
  ScreenRect rect;
  glm::vec2 centre;
};

// How far apart two spans are (0 when they overlap).
float gap(float a0, float a1, float b0, float b1) { return std::max(0.0f, std::max(a0, b0) - std::min(a1, b1)); }

std::vector<Candidate> candidates(const World& world) {
  std::vector<Candidate> out;
  const UiSystem* ui = world.service<UiSystem>();
  if (!ui) return out;
  const ScreenRect screen{{0.0f, 0.0f}, ui->screen_size()};
  for (const UiElement& e : ui->elements()) {
    const Button* button = e.object->get_component<Button>();
    if (!button || !button->can_click()) continue;
    const glm::vec2 c = e.rect.center();
    // What a finger at its centre would touch: a panel drawn over it keeps it out.
    if (!screen.contains(c) || !is_within(ui->hit_test(c), *e.object)) continue;
    out.push_back({e.object, e.rect, c});
  }
  // Reading order; rows within a few pixels count as one row.
  std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
    if (std::abs(a.centre.y - b.centre.y) > 4.0f) return a.centre.y < b.centre.y;
    return a.centre.x < b.centre.x;
  });
  return out;
}

}  // namespace

std::vector<Object*> focusable_buttons(const World& world) {
  std::vector<Object*> out;
  for (const Candidate& c : candidates(world)) out.push_back(c.object);
  return out;
}

Object* UiFocus::focused(const World& world) const {
  Object* f = focused_.get();
  if (!f) return nullptr;
  for (const Candidate& c : candidates(world)) {
    if (c.object == f) return f;
  }
  return nullptr;
}

void UiFocus::step(const World& world, int delta) {
  const std::vector<Candidate> all = candidates(world);
  if (all.empty()) return;
  const auto n = static_cast<long>(all.size());
  long at = -1;
  for (long i = 0; i < n; ++i) {
    if (all[static_cast<std::size_t>(i)].object == focused_.get()) at = i;
  }
  // With three buttons, stepping -1 from index 0 gives (-1 % 3 + 3) % 3 = 2. The added n is needed
  // because % keeps the sign of a negative left side.
  long next = at < 0 ? (delta > 0 ? 0 : n - 1) : ((at + delta) % n + n) % n;
  focused_ = all[static_cast<std::size_t>(next)].object;
}

void UiFocus::move(const World& world, glm::vec2 direction) {
  const std::vector<Candidate> all = candidates(world);
  if (all.empty()) return;
  const auto from = std::find_if(all.begin(), all.end(), [this](const Candidate& c) { return c.object == focused_.get(); });
  if (from == all.end()) {
    focused_ = all.front().object;
    return;
  }
  // Rects, not centres: a wide button under a narrow one is straight below it.
  const bool vertical = std::abs(direction.y) >= std::abs(direction.x);
  const int axis = vertical ? 1 : 0;
  const int side = 1 - axis;
  const float sign = (vertical ? direction.y : direction.x) > 0 ? 1.0f : -1.0f;
  Object* best = nullptr;
  float best_cost = std::numeric_limits<float>::max();
  for (const Candidate& c : all) {
    if (c.object == from->object) continue;
    // Wholly beyond the focused button's middle that way.
    const float near_edge = sign > 0 ? c.rect.min[axis] : c.rect.max[axis];
    // Measured from the middle, not the edge, so a button that partly overlaps the focused one can
    // still be reached; its distance along is then clamped to 0.
    if ((near_edge - from->centre[axis]) * sign <= 0.0f) continue;
    const float along = std::max(0.0f, (near_edge - (sign > 0 ? from->rect.max[axis] : from->rect.min[axis])) * sign);
    const float across = gap(from->rect.min[side], from->rect.max[side], c.rect.min[side], c.rect.max[side]);
    // Straight ahead wins over nearer but off to the side.
    const float cost = along + 3.0f * across;
    // A button 10 pixels ahead and 20 off to the side costs 10 + 3 * 20 = 70 and loses to one 60
    // pixels straight ahead. On equal cost the earlier one in reading order stays.
    if (cost < best_cost) {
      best_cost = cost;
      best = c.object;
    }
  }
  if (best) focused_ = best;
}

bool UiFocus::activate(World& world) {
  // focused() checks again that the button can be tapped now, so one covered since the last step
  // is not pressed.
  Object* f = focused(world);
  UiSystem* ui = world.service<UiSystem>();
  return f && ui && ui->press_object(*f);
}

UiFocus& install_focus(World& world) {
  if (UiFocus* existing = world.service<UiFocus>()) return *existing;
  return world.add_service<UiFocus>();
}

}  // namespace hb::ui
