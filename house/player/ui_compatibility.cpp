// The touch switch's scene-side handle.
#include "house/player/ui_compatibility.h"

#include "platform/packages/touch_switch.h"

namespace hb {

void UICompatibility::SetCompatibility(bool value) { touch::set_ui_compatibility(value); }

}  // namespace hb
