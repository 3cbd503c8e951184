// JSON dumps of the store and the scene tree.
#include "app/sim_dump.h"

namespace hb::app::sim {
namespace {

// Length of the well-formed UTF-8 sequence at the start of bytes, 0 when there is none
// (overlong forms, surrogates and values past U+10FFFF are not well-formed).
std::size_t utf8_sequence(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  }
  return length;
}

// The store holds keys and texts as the bytes they were given, and a JSON text must be UTF-8:
// a byte that is not part of a well-formed sequence is written as the four characters \xNN.
std::string readable_utf8(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t length = utf8_sequence(bytes);
    if (length > 0) {
      out.append(bytes.substr(0, length));
      bytes.remove_prefix(length);
      continue;
    }
    const auto byte = static_cast<unsigned char>(bytes.front());
    out.append("\\x").push_back(kHex[byte >> 4]);
    out.push_back(kHex[byte & 0xF]);
    bytes.remove_prefix(1);
  }
  return out;
}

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
    out[readable_utf8(e.key)] =
        e.kind == PrefKind::integer ? DumpJson(e.int_value) : DumpJson(readable_utf8(e.text_value));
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
