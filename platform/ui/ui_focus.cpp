#include "platform/ui/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace hb::ui {
namespace {

bool is_within(const Object* hit, const Object& button) {
  for (const Object* o = hit; o; o = o->parent()) {
    if (o == &button) return true;
  }
  return false;
}

struct Candidate {
  Object* object;
  glm::vec2 centre;
};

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
    out.push_back({e.object, c});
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
  const glm::vec2 dir = glm::normalize(direction);
  Object* best = nullptr;
  float best_cost = std::numeric_limits<float>::max();
  for (const Candidate& c : all) {
    const glm::vec2 d = c.centre - from->centre;
    const float along = glm::dot(d, dir);
    const float across = std::abs(d.x * dir.y - d.y * dir.x);
    if (c.object == from->object || along <= 0.0f || across > along) continue;
    // Straight ahead wins over nearer but off to the side.
    const float cost = along + 2.0f * across;
    if (cost < best_cost) {
      best_cost = cost;
      best = c.object;
    }
  }
  if (best) focused_ = best;
}

bool UiFocus::activate(World& world) {
  Object* f = focused(world);
  UiSystem* ui = world.service<UiSystem>();
  return f && ui && ui->press_object(*f);
}

UiFocus& install_focus(World& world) {
  if (UiFocus* existing = world.service<UiFocus>()) return *existing;
  return world.add_service<UiFocus>();
}

}  // namespace hb::ui
