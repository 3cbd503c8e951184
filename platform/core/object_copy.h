// Copies a scene object with its children, its registered components and their field values,
// the way a template in the scene (the floating cash label) is stamped out during play.
// References into the copied tree point at the copies; references outside it stay as they
// were. The copy keeps the original's own active flags, so a template kept switched off
// gives a switched-off copy for the caller to show; its hooks run only once it is complete.
// May touch: the World (new objects), the Registry (reads), the world's AssetLibrary.
#pragma once

#include "platform/core/object.h"

namespace hb {

// The copy's root, under parent (a root when null); nullptr, with an error in the log naming
// the object, component and field, when a field value cannot be carried over (nothing of the
// copy then stays behind). Components of types the registry does not know are left out: they
// are run-time helpers (a running tween), not part of what the template describes.
Object* copy_object(const Object& original, Object* parent);

}  // namespace hb
