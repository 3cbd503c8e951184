// The physics components' registry entries: scenes set their fields by these names.
#include <gtest/gtest.h>

#include "platform/physics/character_mover.h"
#include "platform/physics/physics.h"
#include "platform/core/registry.h"
#include "tests/platform/test_world.h"

namespace hb::test {
namespace {

// Checks that register_physics_types fills the shared Registry with the physics components and
// that a field entry's read writes JSON into the matching member. The Registry is one instance for
// the whole process, so each test registers the types itself and repeated registration has to be
// harmless. NoContext supplies the lookups that read requires: it throws for an object path and
// returns null for an asset, which suffices for plain flags and vectors.
struct NoContext : LoadContext {
  Object& resolve_object(std::string_view path) override { throw FieldError("no object " + std::string(path)); }
  std::shared_ptr<const Asset> resolve_asset(std::type_index, std::string_view) override { return nullptr; }
};

TEST(PhysicsRegistry, TypesAndFieldsAsScenesNameThem) {
  Registry& registry = Registry::instance();
  register_physics_types(registry);
  register_physics_types(registry);  // a second call is harmless
  // Lists the names that must exist; extra fields do not fail the test. Collider's own fields are
  // repeated under each shape because a lookup goes through the concrete type.
  const std::vector<std::pair<const char*, std::vector<const char*>>> expected = {
      {"BoxCollider", {"is_trigger", "center", "size"}},
      {"SphereCollider", {"is_trigger", "center", "radius"}},
      {"CapsuleCollider", {"is_trigger", "center", "radius", "height"}},
      {"RigidBody", {"mass", "use_gravity", "is_kinematic", "constraints", "velocity"}},
      {"CharacterMover", {"center", "radius", "height", "step_offset", "slope_limit"}},
  };
  for (const auto& [type, fields] : expected) {
    const TypeInfo* info = registry.find(type);
    ASSERT_NE(info, nullptr) << type;
    for (const char* field : fields) EXPECT_NE(info->field(field), nullptr) << type << "." << field;
  }
}

TEST(PhysicsRegistry, FieldsInheritedFromColliderWriteTheRightMember) {
  register_physics_types(Registry::instance());
  TestWorld t;
  Object& o = t.world.create_object("Volume");
  auto& box = o.add_component<BoxCollider>();
  const TypeInfo* info = Registry::instance().find("BoxCollider");
  ASSERT_NE(info, nullptr);
  NoContext context;
  // Each field gets a different value, so an entry that wrote to another member would show up
  // below.
  info->field("is_trigger")->read(box, Json(true), context);
  info->field("center")->read(box, Json::array({1, 2, 3}), context);
  info->field("size")->read(box, Json::array({4, 5, 6}), context);
  EXPECT_TRUE(box.is_trigger);
  EXPECT_EQ(box.center, glm::vec3(1, 2, 3));
  EXPECT_EQ(box.size, glm::vec3(4, 5, 6));
  // JSON of the wrong kind must raise FieldError.
  EXPECT_THROW(info->field("size")->read(box, Json("big"), context), FieldError);
}

}  // namespace
}  // namespace hb::test
