/*
 * Hosts a sequence on the GameManager's object, or on the owner's own without one, while the owner
 * still starts it.
 */
#include "house/player/level_sequences.h"

#include "platform/core/world.h"
#include "state/game_manager.h"

namespace hb {

SequenceHandle start_level_sequence(Component& owner, Sequence sequence) {
  GameManager* manager = owner.world().find_first<GameManager>();
  Object& host = manager ? manager->object() : owner.object();
  return owner.start_sequence_on(host, std::move(sequence));
}

}  // namespace hb
