// The trigger-to-operation volume. The shows come before the calls, so a call may hide again
// what the volume showed (a button that acts at once).
#include "house/player/trigger_operation.h"

#include "platform/physics/physics.h"

namespace hb {

bool TriggerOperation::accepts(const Object& other) const {
  if (!tag.empty() && !other.compare_tag(tag)) return false;
  return object_name.empty() || other.name() == object_name;
}

void TriggerOperation::on_trigger_enter(Collider& other) {
  if (!accepts(other.object())) return;
  ++fired;
  for (const Ref<Object>& o : show) {
    if (o) o->set_active(true);
  }
  invoke_all(on_enter);
  if (once) object().set_active(false);
}

void TriggerOperation::on_trigger_exit(Collider& other) {
  if (!accepts(other.object())) return;
  for (const Ref<Object>& o : show) {
    if (o) o->set_active(false);
  }
  invoke_all(on_exit);
}

}  // namespace hb
