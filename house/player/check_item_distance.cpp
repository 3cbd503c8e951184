// The valuable selection. Each pass switches every valuable off, then walks them in child
// order and switches on each one nearer than every one accepted before it in that pass, until
// the selection has made totalItems activations. Valuables already taken hang under the
// camera object "MainCamera" and are passed over.
//
// How a selection ends when it cannot reach totalItems (fewer valuables in reach, or more
// asked for than the three activations a selection makes): a pass that activates nothing
// leaves the valuables as they are, since its switching-off would only be undone by the next
// pass that activates anything; and once such a pass would start the next one exactly as it
// started itself (threshold back at 100, the same nearObj), every later pass would be the same
// pass again, so the selection ends there. Selections that reach totalItems run exactly as
// they always have: their last pass decides what is present.
//
// A selection that ends so with no valuable left on show would empty the house for good: the
// next selection only comes with the next valuable taken, and the one that blocks the passes
// is nearObj itself, the valuable chosen last, which a pass never switches on again. Such a
// selection shows what its last pass accepted instead (nearObj and, where the activations ran
// out, the ones nearer after it), so a house never hides the valuables it still holds.
#include "house/player/check_item_distance.h"

#include <cmath>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/render/camera.h"

namespace hb {

namespace {

constexpr int kNoSelection = 1000;      // a threshold this high switches the selection off
constexpr int kPassThreshold = 100;     // the threshold each later pass starts from
constexpr int kMaxActivationIndex = 2;  // activations are made while ActiveItem is at most this

// A taken valuable hangs under the camera object.
bool is_taken(const Object& entry) { return entry.parent() && entry.parent()->name() == kMainCameraName; }

}  // namespace

void checkItemDistance::created() { Instance = this; }

void checkItemDistance::start() {
  Instance = this;
  entries.clear();
  if (itemsParent) {
    for (Object* child : itemsParent->children()) entries.emplace_back(child);
  }
  deactivate_entries();
  enableItems();
}

void checkItemDistance::deactivate_entries() {
  for (const Ref<Object>& entry : entries) {
    if (entry) entry->set_active(false);
  }
}

bool checkItemDistance::any_untaken_present() const {
  for (const Ref<Object>& entry : entries) {
    if (entry && entry->active_self() && !is_taken(*entry)) return true;
  }
  return false;
}

void checkItemDistance::enableItems() {
  ActiveItem = 0;
  if (totalItems <= 0 || checkDistance >= kNoSelection) return;
  while (ActiveItem < totalItems) {
    const PassPlan plan = plan_pass();
    if (plan.activate.empty()) {
      const bool repeats = checkDistance == kPassThreshold && plan.near_obj == nearObj;
      nearObj = plan.near_obj;
      checkDistance = kPassThreshold;
      if (!repeats) continue;
      if (!any_untaken_present()) {
        for (int index : plan.accepted) entries[static_cast<std::size_t>(index)]->set_active(true);
      }
      break;
    }
    deactivate_entries();
    for (int index : plan.activate) entries[static_cast<std::size_t>(index)]->set_active(true);
    nearObj = plan.near_obj;
    ActiveItem = plan.active_item;
    checkDistance = kPassThreshold;
  }
}

// Where the pass goes depends only on the distances and on which valuables are taken, not on
// which are switched on, so it can be worked out before anything is switched.
checkItemDistance::PassPlan checkItemDistance::plan_pass() const {
  PassPlan plan{{}, {}, nearObj, ActiveItem};
  int threshold = checkDistance;
  const glm::vec3 origin = transform().position();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Object* entry = entries[i].get();
    if (!entry) continue;  // a valuable removed from the house
    if (threshold >= kNoSelection) continue;
    const int d = static_cast<int>(std::trunc(glm::distance(origin, entry->transform().position())));
    if (d >= threshold) {
      ++threshold;
    } else if (is_taken(*entry)) {
      ++threshold;
    } else {
      threshold = d;
      const int index = static_cast<int>(i);
      plan.accepted.push_back(index);
      if (index != plan.near_obj) {
        plan.near_obj = index;
        if (plan.active_item <= kMaxActivationIndex) {
          ++plan.active_item;
          plan.activate.push_back(index);
        }
      }
    }
  }
  return plan;
}

}  // namespace hb
