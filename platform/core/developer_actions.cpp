/*
 * Checks the action against the registry before touching the world, then searches the roots depth
 * first and calls the operation on the first live component whose registered type name matches
 * exactly.
 */
#include "platform/core/developer_actions.h"

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "platform/core/world.h"

namespace hb {

namespace {

Component* first_of_type(const Object& object, const std::string& type) {
  // Ends the search of this whole branch, as nothing below an inactive object can be active.
  if (!object.active_in_hierarchy() || object.pending_destroy()) return nullptr;
  for (const auto& component : object.components()) {
    const TypeInfo* info = Registry::instance().type_of(*component);
    if (info && info->name == type) return component.get();
  }
  for (const Object* child : object.children()) {
    if (Component* found = first_of_type(*child, type)) return found;
  }
  return nullptr;
}

}  // namespace

bool run_developer_action(World& world, const DeveloperAction& action) {
  const TypeInfo* info = Registry::instance().find(action.component);
  const OpInfo* op = info ? info->op(action.op) : nullptr;
  // The call below passes an empty BoundArg, which suits only operations declared without an
  // argument.
  if (!op || op->arg != ArgKind::none) return false;
  for (const Object* root : world.roots()) {
    if (Component* component = first_of_type(*root, action.component)) {
      op->call(*component, BoundArg{});
      return true;
    }
  }
  return false;
}

}  // namespace hb
