// Where a house runs its real-time sequences: on the scene's GameManager object, which no
// pause, result screen or capture switches off. The pause switches the player's character
// off (and with it every sequence that object runs), yet a real-time wait is meant to run on
// through a pause: a door closer, the lift, the main gate, a vehicle hit and the cleared
// countdown must not be cancelled by it. Each sequence still ends when the component that
// started it is destroyed.
// May touch: nothing; finds the GameManager by type.
#pragma once

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace hb {

// Runs on the component's own object when the scene has no GameManager (small test scenes).
SequenceHandle start_level_sequence(Component& owner, Sequence sequence);

}  // namespace hb
