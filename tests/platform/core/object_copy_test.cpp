// Stamping out a template: the tree, the flags and the field values come along, references
// inside the tree follow the copy while those outside stay put, hooks run once the copy is
// complete, and a value that cannot be carried over leaves nothing behind.
#include <string>

#include <gtest/gtest.h>

#include "platform/core/object_copy.h"
#include "platform/audio.h"
#include "platform/core/registry.h"
#include "platform/ui/register.h"
#include "platform/ui/text.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

// Notes what its fields held when its hooks ran, and points at other objects.
class Pointer : public Component {
 public:
  Ref<Object> inside;
  Ref<Object> outside;
  int amount = 0;
  // Starts at -1, a value the tests never give to amount, so "created has not run" can be told
  // apart from "created ran and saw 0".
  int amount_when_created = -1;
  bool started_flag = false;

  void created() override { amount_when_created = amount; }
  void start() override { started_flag = true; }
};

// A run-time helper the registry does not know.
class Unregistered : public Component {};

class ObjectCopyTest : public ::testing::Test {
 protected:
  // Builds one template for every test: a tagged root with a text label, a switched-off child, a
  // component with references both ways, and one the registry does not know.
  void SetUp() override {
    Registry& registry = Registry::instance();
    register_ui_types(registry);
    register_audio_types(registry);
    // SetUp runs before each test but the registry lives on between them, so the type is added
    // only the first time.
    if (!registry.find("CopyTestPointer")) {
      // Only these three fields are registered. The two that record hooks are left out, so a copy
      // begins with their defaults, -1 and false, whatever the template holds.
      registry.add<Pointer>("CopyTestPointer")
          .field("inside", &Pointer::inside)
          .field("outside", &Pointer::outside)
          .field("amount", &Pointer::amount);
    }
    parent = &tw.world.create_object("Parent");
    elsewhere = &tw.world.create_object("Elsewhere");
    original = &tw.world.create_object("Template");
    original->set_tag("Badge");
    original->set_layer(5);
    original->transform().local_position = {1, 2, 3};
    Object& label = tw.world.create_object("Label", original);
    label.add_component<ui::Text>().text = "+0";
    Object& hidden = tw.world.create_object("Hidden", original);
    // Switches off just this child, so a copy can be checked for keeping each object's own flag
    // and not only the root's.
    hidden.set_active(false);
    pointer = &original->add_component<Pointer>();
    // One reference points below the template root and the other to an unrelated object. A copy
    // has to treat the two differently.
    pointer->inside = &label;
    pointer->outside = elsewhere;
    pointer->amount = 42;
    original->add_component<Unregistered>();
    // Switched off last, after the components were added to an active object. The template's own
    // created hook has therefore already run, when amount was still 0; no frame has passed, so
    // start has not.
    original->set_active(false);
  }

  test::TestWorld tw;
  // Plain pointers to objects that the world in tw owns. SetUp fills them before each test body.
  Object* parent = nullptr;
  Object* elsewhere = nullptr;
  Object* original = nullptr;
  Pointer* pointer = nullptr;
};

TEST_F(ObjectCopyTest, CopiesTreeFlagsAndFields) {
  Object* copy = copy_object(*original, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, original);
  EXPECT_EQ(copy->parent(), parent);
  EXPECT_EQ(copy->name(), "Template");
  EXPECT_EQ(copy->tag(), "Badge");
  EXPECT_EQ(copy->layer(), 5);
  EXPECT_EQ(copy->transform().local_position, glm::vec3(1, 2, 3));
  EXPECT_FALSE(copy->active_self()) << "a switched-off template gives a switched-off copy";
  ASSERT_NE(copy->find_child("Label"), nullptr);
  EXPECT_EQ(copy->find_child("Label")->get_component<ui::Text>()->text, "+0");
  ASSERT_NE(copy->find_child("Hidden"), nullptr);
  EXPECT_FALSE(copy->find_child("Hidden")->active_self());
  EXPECT_EQ(copy->get_component<Unregistered>(), nullptr) << "run-time helpers stay behind";
}

TEST_F(ObjectCopyTest, ReferencesInsideFollowTheCopyOutsideStayPut) {
  Object* copy = copy_object(*original, parent);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->get_component<Pointer>();
  ASSERT_NE(copied, nullptr);
  // Compares with the label below the copy. Had the reference been copied as it was, it would
  // point at the template's label and fail here.
  EXPECT_EQ(copied->inside.get(), copy->find_child("Label"));
  EXPECT_EQ(copied->outside.get(), elsewhere);
  EXPECT_EQ(pointer->inside.get(), original->find_child("Label")) << "the original is untouched";
}

TEST_F(ObjectCopyTest, HooksRunWithTheFieldsAlreadySet) {
  Object* copy = copy_object(*original, parent);
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->get_component<Pointer>();
  EXPECT_EQ(copied->amount_when_created, -1) << "nothing runs while the copy is off";
  copy->set_active(true);
  // The parent is active, so switching the copy on runs created within the call. It sees 42, which
  // means the fields were filled in beforehand.
  EXPECT_EQ(copied->amount_when_created, 42);
  // The start hook waits for a frame, unlike created.
  tw.frames(1);
  EXPECT_TRUE(copied->started_flag);
  EXPECT_FALSE(pointer->started_flag) << "the template itself never starts";
}

TEST_F(ObjectCopyTest, ActiveTemplateGivesACopyWhoseHooksRunAtOnce) {
  // With both template and parent active, the copy's hooks run before copy_object returns. Reading
  // 42 and not 0 shows that they wait until the fields are set.
  original->set_active(true);
  Object* copy = copy_object(*original, parent);
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->active_in_hierarchy());
  EXPECT_EQ(copy->get_component<Pointer>()->amount_when_created, 42);
}

TEST_F(ObjectCopyTest, ValueThatCannotBeCarriedLeavesNothingBehind) {
  auto clip = std::make_shared<AudioClip>();
  // A clip made by hand under a name that no library holds, so the copy has no way to find it
  // again and must fail.
  clip->name = "sounds/not_in_any_library";
  original->add_component<AudioSource>().clip = clip;
  // Counted after the clip is attached and before the copy, so any object left over from the
  // failed attempt would show up.
  const std::size_t before = tw.world.object_count();
  EXPECT_EQ(copy_object(*original, parent), nullptr);
  EXPECT_EQ(tw.world.object_count(), before);
  // No frame runs in between, so the partial copy must be gone from the world and from its parent
  // by the time null is returned.
  EXPECT_TRUE(parent->children().empty());
}

}  // namespace
}  // namespace hb
