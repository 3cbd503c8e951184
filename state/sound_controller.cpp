// Sound_controller has no behaviour of its own; its flag is set and cleared by the HUD and
// the outcome screens. This file keeps the one-pair-per-component layout.
#include "state/sound_controller.h"
