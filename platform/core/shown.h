// Showing and hiding an optional scene object: a reference the scene may leave empty is
// skipped, as every failure in play is silent. For objects and for components (their object).
// May touch: the object's active flag.
#pragma once

#include <type_traits>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace hb {

inline void set_shown(Object* object, bool shown) {
  if (object) object->set_active(shown);
}

inline void set_shown(const Ref<Object>& object, bool shown) { set_shown(object.get(), shown); }

template <class C>
  requires std::is_base_of_v<Component, C>
void set_shown(const Ref<C>& component, bool shown) {
  if (component) component->object().set_active(shown);
}

}  // namespace hb
