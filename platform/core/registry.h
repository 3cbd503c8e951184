// The component registry: one entry per component type with its fields and its bound
// operations. The scene loader sets fields through it, button and notification bindings call
// operations through it, and the scene checker, the scenario runner and the inspector read
// it. Each game folder registers its types in one function called at start-up, so nothing
// depends on static initialisation order or on the linker keeping an object file.
//
//   registry.add<Door>("Door")
//       .field("opened", &Door::opened)
//       .field("locked", &Door::locked);
//   registry.add<Game_controller>("Game_controller")
//       .op("Pick", &Game_controller::Pick)
//       .op("Switch_Weapon", &Game_controller::Switch_Weapon);  // one int argument
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/assets.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace hb {

using Json = nlohmann::json;

// A field value that does not fit its field; the scene loader adds the file and the path.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Resolves what a field value names while a scene is applied.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // The object at a path in the scene being loaded; throws FieldError when there is none.
  virtual Object& resolve_object(std::string_view path) = 0;
  virtual std::shared_ptr<const Asset> resolve_asset(std::type_index kind, std::string_view name) = 0;
};

// The argument a binding passes to a one-argument operation.
using BoundArg = std::variant<std::monostate, int, float, bool, std::string, Ref<Object>>;

enum class ArgKind { none, integer, number, boolean, text, object };
const char* arg_kind_name(ArgKind kind);

struct FieldInfo {
  std::string name;
  std::string kind;  // human-readable, for messages and the inspector
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<Json(const Component&)> write;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::none;
  std::function<void(Component&, const BoundArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type;
  std::function<std::unique_ptr<Component>()> make;
  std::function<bool(const Component&)> is_instance;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;

  const FieldInfo* field(std::string_view field_name) const;
  const OpInfo* op(std::string_view op_name) const;
};

// Reads a binding argument from scene JSON or from a command-line word for an operation.
BoundArg read_bound_arg(ArgKind kind, const Json& value, LoadContext& context);

// ---------------------------------------------------------------- field codecs

template <class T, class Enable = void>
struct FieldCodec;  // read(T&, const Json&, LoadContext&), write(const T&) -> Json, kind()

template <>
struct FieldCodec<bool> {
  static void read(bool& out, const Json& j, LoadContext&);
  static Json write(bool v) { return v; }
  static std::string kind() { return "bool"; }
};
template <>
struct FieldCodec<int> {
  static void read(int& out, const Json& j, LoadContext&);
  static Json write(int v) { return v; }
  static std::string kind() { return "int"; }
};
template <>
struct FieldCodec<float> {
  static void read(float& out, const Json& j, LoadContext&);
  static Json write(float v) { return v; }
  static std::string kind() { return "float"; }
};
template <>
struct FieldCodec<double> {
  static void read(double& out, const Json& j, LoadContext&);
  static Json write(double v) { return v; }
  static std::string kind() { return "float"; }
};
template <>
struct FieldCodec<std::string> {
  static void read(std::string& out, const Json& j, LoadContext&);
  static Json write(const std::string& v) { return v; }
  static std::string kind() { return "string"; }
};
template <>
struct FieldCodec<glm::vec2> {
  static void read(glm::vec2& out, const Json& j, LoadContext&);
  static Json write(const glm::vec2& v) { return Json::array({v.x, v.y}); }
  static std::string kind() { return "vector2 [x, y]"; }
};
template <>
struct FieldCodec<glm::vec3> {
  static void read(glm::vec3& out, const Json& j, LoadContext&);
  static Json write(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
  static std::string kind() { return "vector3 [x, y, z]"; }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
  static void read(glm::quat& out, const Json& j, LoadContext&);
  static Json write(const glm::quat& v);
  static std::string kind() { return "rotation [x, y, z] degrees"; }
};
template <>
struct FieldCodec<Color> {
  static void read(Color& out, const Json& j, LoadContext&);
  static Json write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
  static std::string kind() { return "colour [r, g, b, a]"; }
};
template <>
struct FieldCodec<Ref<Object>> {
  static void read(Ref<Object>& out, const Json& j, LoadContext& context);
  static Json write(const Ref<Object>& v);
  static std::string kind() { return "object path"; }
};

// A component reference is written as the path of its object; the component is the first of
// the field's type on that object.
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(Ref<T>& out, const Json& j, LoadContext& context) {
    Ref<Object> object;
    FieldCodec<Ref<Object>>::read(object, j, context);
    if (!object) {
      out = nullptr;
      return;
    }
    T* component = object->get_component<T>();
    if (!component) throw FieldError("object \"" + object->path() + "\" has no component of the field's type");
    out = component;
  }
  static Json write(const Ref<T>& v) { return v ? Json(v->object().path()) : Json(nullptr); }
  static std::string kind() { return "component path"; }
};

template <class A>
struct FieldCodec<std::shared_ptr<const A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static void read(std::shared_ptr<const A>& out, const Json& j, LoadContext& context) {
    if (j.is_null()) {
      out = nullptr;
      return;
    }
    if (!j.is_string()) throw FieldError("expected an asset name (string)");
    try {
      out = std::static_pointer_cast<const A>(context.resolve_asset(std::type_index(typeid(A)), j.get<std::string>()));
    } catch (const AssetError& e) {
      throw FieldError(e.what());
    }
  }
  static Json write(const std::shared_ptr<const A>& v) { return v ? Json(v->name) : Json(nullptr); }
  static std::string kind() { return "asset name"; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(std::vector<T>& out, const Json& j, LoadContext& context) {
    if (!j.is_array()) throw FieldError("expected an array of " + FieldCodec<T>::kind());
    std::vector<T> values(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      try {
        FieldCodec<T>::read(values[i], j[i], context);
      } catch (const FieldError& e) {
        throw FieldError("element " + std::to_string(i) + ": " + e.what());
      }
    }
    out = std::move(values);
  }
  static Json write(const std::vector<T>& v) {
    Json array = Json::array();
    for (const T& item : v) array.push_back(FieldCodec<T>::write(item));
    return array;
  }
  static std::string kind() { return "array of " + FieldCodec<T>::kind(); }
};

// ---------------------------------------------------------------- bound calls

// One call a button, a joystick notification or an animation event makes: an operation of a
// component in the scene, with its argument, if it takes one.
struct BoundCall {
  Ref<Component> target;
  const OpInfo* op = nullptr;
  BoundArg arg;

  // Calls the operation; a target destroyed since the binding was made is skipped.
  void invoke() const;
};

// Scene form: {"target": "HUD/Player", "component": "Game_controller", "op": "Pick", "arg": 3}
template <>
struct FieldCodec<BoundCall> {
  static void read(BoundCall& out, const Json& j, LoadContext& context);
  static Json write(const BoundCall& v);
  static std::string kind() { return "binding {target, component, op, arg}"; }
};

void invoke_all(const std::vector<BoundCall>& calls);

// ---------------------------------------------------------------- operation arguments

template <class A>
struct OpArg;
template <>
struct OpArg<int> {
  static constexpr ArgKind kind = ArgKind::integer;
  static int get(const BoundArg& a) { return std::get<int>(a); }
};
template <>
struct OpArg<float> {
  static constexpr ArgKind kind = ArgKind::number;
  static float get(const BoundArg& a) { return std::get<float>(a); }
};
template <>
struct OpArg<bool> {
  static constexpr ArgKind kind = ArgKind::boolean;
  static bool get(const BoundArg& a) { return std::get<bool>(a); }
};
template <>
struct OpArg<std::string> {
  static constexpr ArgKind kind = ArgKind::text;
  static std::string get(const BoundArg& a) { return std::get<std::string>(a); }
};
template <>
struct OpArg<const std::string&> : OpArg<std::string> {};
template <>
struct OpArg<Object*> {
  static constexpr ArgKind kind = ArgKind::object;
  static Object* get(const BoundArg& a) { return std::get<Ref<Object>>(a).get(); }
};

// ---------------------------------------------------------------- the registry

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class T>
  TypeBuilder& field(std::string name, T C::*member) {
    info_.fields.push_back(FieldInfo{
        std::move(name), FieldCodec<T>::kind(),
        [member](Component& c, const Json& j, LoadContext& context) {
          FieldCodec<T>::read(static_cast<C&>(c).*member, j, context);
        },
        [member](const Component& c) { return FieldCodec<T>::write(static_cast<const C&>(c).*member); }});
    return *this;
  }

  TypeBuilder& op(std::string name, void (C::*fn)()) {
    info_.ops.push_back(OpInfo{std::move(name), ArgKind::none,
                               [fn](Component& c, const BoundArg&) { (static_cast<C&>(c).*fn)(); }});
    return *this;
  }

  template <class A>
  TypeBuilder& op(std::string name, void (C::*fn)(A)) {
    info_.ops.push_back(OpInfo{std::move(name), OpArg<A>::kind,
                               [fn](Component& c, const BoundArg& a) { (static_cast<C&>(c).*fn)(OpArg<A>::get(a)); }});
    return *this;
  }

  // Takes over the fields and operations already registered for a base class.
  template <class Base>
  TypeBuilder& inherit();

 private:
  TypeInfo& info_;
};

class Registry {
 public:
  // The one table of component types for the process: type descriptions are static data.
  static Registry& instance();

  template <class C>
  TypeBuilder<C> add(std::string name) {
    static_assert(std::is_base_of_v<Component, C>);
    auto info = std::make_unique<TypeInfo>(TypeInfo{
        std::move(name), std::type_index(typeid(C)),
        []() -> std::unique_ptr<Component> {
          if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
            return make_component<C>();
          } else {
            return nullptr;
          }
        },
        [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; }, {}, {}});
    return TypeBuilder<C>(insert(std::move(info)));
  }

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  // The most derived registered type of a live component.
  const TypeInfo* type_of(const Component& component) const { return find(std::type_index(typeid(component))); }
  std::vector<const TypeInfo*> all() const;

 private:
  TypeInfo& insert(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

template <class C>
template <class Base>
TypeBuilder<C>& TypeBuilder<C>::inherit() {
  const TypeInfo* base = Registry::instance().find(std::type_index(typeid(Base)));
  if (base) {
    info_.fields.insert(info_.fields.end(), base->fields.begin(), base->fields.end());
    info_.ops.insert(info_.ops.end(), base->ops.begin(), base->ops.end());
  }
  return *this;
}

// Every field of a component as JSON, for dumps and the inspector.
Json describe_fields(const Component& component);

}  // namespace hb
