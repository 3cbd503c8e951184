#include "ambient/particle_auto_destruction.h"

#include <algorithm>

#include "platform/core/world.h"

namespace hb {

void ParticleAutoDestruction::start() { collect(object()); }

void ParticleAutoDestruction::collect(const Object& from) {
  if (!from.active_in_hierarchy()) return;
  for (ParticleEffect* effect : from.get_components<ParticleEffect>()) systems_.emplace_back(effect);
  for (const Object* child : from.children()) collect(*child);
}

void ParticleAutoDestruction::update() {
  // An effect removed by someone else has stopped as far as this object is concerned.
  const bool playing = std::any_of(systems_.begin(), systems_.end(),
                                   [](const Ref<ParticleEffect>& e) { return e && e->is_playing(); });
  if (!playing && !object().pending_destroy()) world().destroy(object());
}

}  // namespace hb
