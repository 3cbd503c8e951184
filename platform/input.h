// Player input in the window: the mapping from keys, fingers, mouse and controller to what
// a frame asks of the game, the player settings it follows, and the KeyShortcut component
// that lets keys press HUD buttons. The SDL event source lives in platform/backend/sdl/.
// May touch: the input files below and the registry.
#pragma once

#include "platform/input/input_event.h"
#include "platform/input/input_mapper.h"
#include "platform/input/key_shortcut.h"
#include "platform/input/player_input.h"
#include "platform/input/player_settings.h"

namespace hb {

class Registry;

// KeyShortcut; a second call does nothing.
void register_input_types(Registry& registry);

}  // namespace hb
