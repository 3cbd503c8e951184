/*
 * While the flag is on, as at start, gestures receive no touch that is over the UI.
 */
#include "platform/packages/touch_switch.h"

namespace hb::touch {
namespace {

bool g_ui_compatibility = true;

}  // namespace

void set_ui_compatibility(bool on) { g_ui_compatibility = on; }

bool ui_compatibility() { return g_ui_compatibility; }

bool gestures_receive(bool over_ui) { return !over_ui || !g_ui_compatibility; }

}  // namespace hb::touch
