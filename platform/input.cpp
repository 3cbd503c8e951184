// Registering the input component types.
#include "platform/input.h"

#include <typeindex>

#include "platform/core/registry.h"

namespace hb {

void register_input_types(Registry& registry) {
  if (registry.find(std::type_index(typeid(KeyShortcut)))) return;
  registry.add<KeyShortcut>("KeyShortcut").field("action", &KeyShortcut::action);
}

}  // namespace hb
