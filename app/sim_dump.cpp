// JSON dumps of the store and the scene tree.
#include "app/sim_dump.h"

namespace hb::app::sim {
namespace {

DumpJson vec3_json(const glm::vec3& v) { return DumpJson::array({v.x, v.y, v.z}); }

DumpJson object_json(const Object& object) {
  DumpJson components = DumpJson::array();
  for (const auto& c : object.components()) {
    components.push_back(
        {{"type", c->type_name()}, {"enabled", c->enabled()}, {"fields", DumpJson(describe_fields(*c))}});
  }
  DumpJson children = DumpJson::array();
  for (const Object* child : object.children()) {
    if (!child->pending_destroy()) children.push_back(object_json(*child));
  }
  return {{"name", object.name()},
          {"tag", object.tag()},
          {"layer", object.layer()},
          {"active", object.active_self()},
          {"position", vec3_json(object.transform().position())},
          {"rotation", DumpJson(FieldCodec<glm::quat>::write(object.transform().rotation()))},
          {"components", std::move(components)},
          {"children", std::move(children)}};
}

}  // namespace

DumpJson dump_prefs(const Prefs& prefs) {
  DumpJson out = DumpJson::object();
  for (const PrefEntry& e : prefs.entries()) {
    out[e.key] = e.kind == PrefKind::integer ? DumpJson(e.int_value) : DumpJson(e.text_value);
  }
  return out;
}

DumpJson dump_tree(const World& world) {
  DumpJson roots = DumpJson::array();
  for (const Object* root : world.roots()) {
    if (!root->pending_destroy()) roots.push_back(object_json(*root));
  }
  return roots;
}

}  // namespace hb::app::sim
