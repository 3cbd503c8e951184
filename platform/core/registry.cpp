/*
 * Converts between scene JSON and component fields, makes the calls bound to components, and keeps
 * the table of component types. Codecs check the JSON type of a value, and its range where that
 * matters, and throw FieldError when it does not fit. Reading a binding looks up its type in the
 * Registry, then the operation in that TypeInfo, then a matching component on the target object,
 * and stores pointers that invoke follows later. Those pointers reach into the registered entries,
 * so a type's operations must be complete before a binding to it is read.
 */
#include "platform/core/registry.h"

#include <cmath>
#include <limits>

#include "platform/core/json_word.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace hb {
namespace {

[[noreturn]] void wrong(const char* expected, const Json& j) {
  throw FieldError(std::string("expected ") + expected + ", found " + json_type_word(j) + " " + j.dump());
}

float read_float(const Json& j) {
  if (!j.is_number()) wrong("a number", j);
  const double v = j.get<double>();
  // The range is checked as a double because narrowing comes last: 1e39 is finite here but does
  // not fit a float.
  if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) wrong("a finite number", j);
  return static_cast<float>(v);
}

template <int N>
void read_floats(float (&out)[N], const Json& j, const char* expected) {
  // The length must match exactly. A bad element can leave out half filled, so callers pass a
  // local array and assign the field only after this returns.
  if (!j.is_array() || j.size() != N) wrong(expected, j);
  for (int i = 0; i < N; ++i) out[i] = read_float(j[static_cast<std::size_t>(i)]);
}

}  // namespace

const char* arg_kind_name(ArgKind kind) {
  switch (kind) {
    case ArgKind::none: return "no argument";
    case ArgKind::integer: return "an int";
    case ArgKind::number: return "a float";
    case ArgKind::boolean: return "a bool";
    case ArgKind::text: return "a string";
    case ArgKind::object: return "an object path";
  }
  return "?";
}

const FieldInfo* TypeInfo::field(std::string_view field_name) const {
  for (const auto& f : fields) {
    if (f.name == field_name) return &f;
  }
  return nullptr;
}

// The result points into the ops vector, and BoundCall keeps it. Adding an operation to this type
// afterwards may move the vector's storage and leave that pointer dangling. If a name occurs
// twice, the earlier entry is found.
const OpInfo* TypeInfo::op(std::string_view op_name) const {
  for (const auto& o : ops) {
    if (o.name == op_name) return &o;
  }
  return nullptr;
}

// ---------------------------------------------------------------- codecs

void FieldCodec<bool>::read(bool& out, const Json& j, LoadContext&) {
  if (!j.is_boolean()) wrong("true or false", j);
  out = j.get<bool>();
}

void FieldCodec<int>::read(int& out, const Json& j, LoadContext&) {
  if (j.is_number_integer() || j.is_number_unsigned()) {
    // Unsigned values are compared as unsigned, because a huge one would wrap when read as int64:
    // 2^64 - 1 would become -1 and pass the range check. A number stored as floating point, such
    // as 3.0, does not enter this branch and is refused below.
    if (j.is_number_unsigned() ? j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                               : (j.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                                  j.get<std::int64_t>() > std::numeric_limits<int>::max())) {
      wrong("an integer within 32 bits", j);
    }
    out = static_cast<int>(j.get<std::int64_t>());
    return;
  }
  wrong("an integer", j);
}

void FieldCodec<float>::read(float& out, const Json& j, LoadContext&) { out = read_float(j); }

void FieldCodec<double>::read(double& out, const Json& j, LoadContext&) {
  if (!j.is_number()) wrong("a number", j);
  out = j.get<double>();
}

void FieldCodec<std::string>::read(std::string& out, const Json& j, LoadContext&) {
  if (!j.is_string()) wrong("a string", j);
  out = j.get<std::string>();
}

void FieldCodec<glm::vec2>::read(glm::vec2& out, const Json& j, LoadContext&) {
  float v[2];
  read_floats(v, j, "[x, y]");
  out = {v[0], v[1]};
}

void FieldCodec<glm::vec3>::read(glm::vec3& out, const Json& j, LoadContext&) {
  float v[3];
  read_floats(v, j, "[x, y, z]");
  out = {v[0], v[1], v[2]};
}

void FieldCodec<glm::quat>::read(glm::quat& out, const Json& j, LoadContext&) {
  float v[3];
  read_floats(v, j, "[x, y, z] degrees");
  out = euler_degrees_to_quat({v[0], v[1], v[2]});
}

// The angles describe the same rotation but need not be the ones that were read: [100, 0, 0] comes
// back as about [80, 180, 180].
Json FieldCodec<glm::quat>::write(const glm::quat& v) {
  const glm::vec3 e = quat_to_euler_degrees(v);
  return Json::array({e.x, e.y, e.z});
}

void FieldCodec<Color>::read(Color& out, const Json& j, LoadContext&) {
  // Three elements mean an opaque colour with alpha 1. Any other shape falls through to the
  // four-element read, which reports the error.
  if (j.is_array() && j.size() == 3) {
    float v[3];
    read_floats(v, j, "[r, g, b] or [r, g, b, a]");
    out = {v[0], v[1], v[2], 1.0f};
    return;
  }
  float v[4];
  read_floats(v, j, "[r, g, b] or [r, g, b, a]");
  out = {v[0], v[1], v[2], v[3]};
}

void FieldCodec<Ref<Object>>::read(Ref<Object>& out, const Json& j, LoadContext& context) {
  if (j.is_null()) {
    out = nullptr;
    return;
  }
  if (!j.is_string()) wrong("an object path", j);
  out = &context.resolve_object(j.get<std::string>());
}

Json FieldCodec<Ref<Object>>::write(const Ref<Object>& v) { return v ? Json(v->path()) : Json(nullptr); }

// ---------------------------------------------------------------- bound calls

BoundArg read_bound_arg(ArgKind kind, const Json& value, LoadContext& context) {
  // Each case must return the variant alternative that OpArg::get reads for the same kind. A
  // mismatch, such as a double converted to another alternative, would surface only at the call,
  // as std::bad_variant_access.
  switch (kind) {
    case ArgKind::none:
      if (!value.is_null()) throw FieldError("the operation takes no argument, found " + value.dump());
      return std::monostate{};
    case ArgKind::integer: {
      int v = 0;
      FieldCodec<int>::read(v, value, context);
      return v;
    }
    case ArgKind::number: return read_float(value);
    case ArgKind::boolean: {
      bool v = false;
      FieldCodec<bool>::read(v, value, context);
      return v;
    }
    case ArgKind::text: {
      std::string v;
      FieldCodec<std::string>::read(v, value, context);
      return v;
    }
    case ArgKind::object: {
      Ref<Object> v;
      FieldCodec<Ref<Object>>::read(v, value, context);
      return v;
    }
  }
  return std::monostate{};
}

void BoundCall::invoke() const {
  Component* c = target.get();
  // Both are checked because a default-constructed BoundCall has neither, and target reads null
  // once its component is gone.
  if (!c || !op) return;
  op->call(*c, arg);
}

void invoke_all(const std::vector<BoundCall>& calls) {
  // A call may change the list's owner (a button that reloads the scene); copy first.
  const std::vector<BoundCall> snapshot = calls;
  // Each call checks its own target when its turn comes, so if the first call destroys the second
  // one's component, the second is skipped.
  for (const BoundCall& call : snapshot) call.invoke();
}

void FieldCodec<BoundCall>::read(BoundCall& out, const Json& j, LoadContext& context) {
  if (!j.is_object()) wrong("a binding {\"target\", \"component\", \"op\", \"arg\"}", j);
  // Unknown keys are refused so that a misspelling such as "args" is reported instead of being
  // taken as a missing argument.
  for (const auto& [key, value] : j.items()) {
    if (key != "target" && key != "component" && key != "op" && key != "arg") {
      throw FieldError("unknown key \"" + key + "\" in a binding");
    }
  }
  if (!j.contains("target") || !j["target"].is_string()) throw FieldError("a binding needs \"target\": an object path");
  if (!j.contains("component") || !j["component"].is_string()) throw FieldError("a binding needs \"component\": a type name");
  if (!j.contains("op") || !j["op"].is_string()) throw FieldError("a binding needs \"op\": an operation name");
  Object& object = context.resolve_object(j["target"].get<std::string>());
  const std::string type_name = j["component"].get<std::string>();
  const TypeInfo* type = Registry::instance().find(type_name);
  if (!type) throw FieldError("unknown component type \"" + type_name + "\" in a binding");
  const std::string op_name = j["op"].get<std::string>();
  const OpInfo* op = type->op(op_name);
  if (!op) throw FieldError("component type \"" + type_name + "\" has no operation \"" + op_name + "\"");
  Component* target = nullptr;
  for (const auto& c : object.components()) {
    // is_instance is a dynamic_cast, so a binding that names a base type also accepts a derived
    // component. The first match in the object's component order is taken.
    if (type->is_instance(*c)) {
      target = c.get();
      break;
    }
  }
  if (!target) throw FieldError("object \"" + object.path() + "\" has no " + type_name);
  try {
    // A missing "arg" is read as null. That suits an operation without an argument and gives an
    // object operation an empty reference; the other kinds throw.
    out.arg = read_bound_arg(op->arg, j.contains("arg") ? j["arg"] : Json(nullptr), context);
  } catch (const FieldError& e) {
    throw FieldError("argument of " + type_name + "." + op_name + ": " + e.what() + " (it takes " +
                     arg_kind_name(op->arg) + ")");
  }
  // Nothing in out is assigned until every lookup and the argument have succeeded, so a failed
  // read leaves the old binding whole.
  out.target = target;
  out.op = op;
}

Json FieldCodec<BoundCall>::write(const BoundCall& v) {
  Json j = Json::object();
  Component* c = v.target.get();
  j["target"] = c ? Json(c->object().path()) : Json(nullptr);
  j["component"] = c ? Json(c->type_name()) : Json(nullptr);
  j["op"] = v.op ? Json(v.op->name) : Json(nullptr);
  std::visit(
      [&j](const auto& a) {
        using A = std::decay_t<decltype(a)>;
        // An object argument is written as its path, or null once the object is gone. With no
        // argument the "arg" key is left out, which reads back as null.
        if constexpr (std::is_same_v<A, Ref<Object>>) {
          j["arg"] = a ? Json(a->path()) : Json(nullptr);
        } else if constexpr (!std::is_same_v<A, std::monostate>) {
          j["arg"] = a;
        }
      },
      v.arg);
  return j;
}

// ---------------------------------------------------------------- registry

Registry& Registry::instance() {
  static Registry registry;
  return registry;
}

// Takes ownership of the entry. Each TypeInfo has its own allocation, so the returned reference
// and the pointers from find stay valid as types_ grows.
TypeInfo& Registry::insert(std::unique_ptr<TypeInfo> info) {
  for (auto& existing : types_) {
    if (existing->name == info->name || existing->type == info->type) {
      // Bindings hold pointers into entries, so an entry is never replaced.
      throw std::logic_error("component type registered twice: " + info->name);
    }
  }
  types_.push_back(std::move(info));
  return *types_.back();
}

const TypeInfo* Registry::find(std::string_view name) const {
  for (const auto& t : types_) {
    if (t->name == name) return t.get();
  }
  return nullptr;
}

// Matches the exact type only. A component whose class derives from a registered one but is not
// registered itself finds nothing, even though the base's is_instance accepts it.
const TypeInfo* Registry::find(std::type_index type) const {
  for (const auto& t : types_) {
    if (t->type == type) return t.get();
  }
  return nullptr;
}

std::vector<const TypeInfo*> Registry::all() const {
  std::vector<const TypeInfo*> result;
  for (const auto& t : types_) result.push_back(t.get());
  return result;
}

Json describe_fields(const Component& component) {
  Json fields = Json::object();
  // A component of an unregistered type gives an empty JSON object, not an error.
  if (const TypeInfo* type = Registry::instance().type_of(component)) {
    for (const auto& f : type->fields) fields[f.name] = f.write(component);
  }
  return fields;
}

}  // namespace hb
