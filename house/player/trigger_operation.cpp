// The trigger-to-operation volume. The shows come before the calls, so a call may hide again
// what the volume showed (a button that acts at once).
#include "house/player/trigger_operation.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace hb {

namespace {

// Counts the colliders that pass each volume's filter and switches the shown objects to match. An
// enter raises the count, shows the objects and then runs its calls; an exit lowers the count,
// hides what no other volume holds and then runs its own. The exit polls the other volumes through
// holds(), which answers from each one's own count.
bool carried_in_hands(const Object& volume) {
  for (const Object* o = volume.parent(); o; o = o->parent()) {
    if (o->name() == kMainCameraName) return true;
  }
  return false;
}

}  // namespace

bool TriggerOperation::holds(const Object& shown) const {
  if (inside_ <= 0 || carried_in_hands(object())) return false;
  return std::any_of(show.begin(), show.end(), [&](const Ref<Object>& o) { return o.get() == &shown; });
}

bool TriggerOperation::accepts(const Object& other) const {
  if (!tag.empty() && !other.compare_tag(tag)) return false;
  return object_name.empty() || other.name() == object_name;
}

void TriggerOperation::on_trigger_enter(Collider& other) {
  if (!accepts(other.object())) return;
  ++fired;
  ++inside_;
  for (const Ref<Object>& o : show) {
    if (o) o->set_active(true);
  }
  invoke_all(on_enter);
  if (once) object().set_active(false);
}

void TriggerOperation::on_trigger_exit(Collider& other) {
  if (!accepts(other.object())) return;
  // Stops at 0, since an exit without a counted enter would otherwise leave -1, and the next enter
  // would bring it to 0, where holds() still says no.
  inside_ = std::max(0, inside_ - 1);
  const std::vector<TriggerOperation*> volumes = world().find_all<TriggerOperation>();
  for (const Ref<Object>& o : show) {
    if (!o) continue;
    const bool held = std::any_of(volumes.begin(), volumes.end(),
                                  [&](const TriggerOperation* v) { return v != this && v->holds(*o); });
    if (!held) o->set_active(false);
  }
  invoke_all(on_exit);
}

}  // namespace hb
