// component_cast remembers the way from each dynamic type to each asked type; every answer
// must still be dynamic_cast's, for bases, siblings, interfaces at an offset, and const.
#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/component_cast.h"

namespace hb {
namespace {

struct Shape : Component {};
struct Box : Shape {};
struct Ball final : Shape {};
struct Loud {  // not a component: reached by a cross-cast, at an offset from the component
  virtual ~Loud() = default;
  int volume = 3;
};
struct Radio : Component, Loud {};
struct LoudBox : Box, Loud {};

template <class T>
void expect_same_as_dynamic_cast(Component& c, const char* what) {
  const Component* as_const = &c;
  // Twice: the first fills the table, the second reads it.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(component_cast<T>(&c), dynamic_cast<T*>(&c)) << what << ", round " << round;
    EXPECT_EQ(component_cast<const T>(as_const), dynamic_cast<const T*>(as_const)) << what << ", round " << round;
  }
}

TEST(ComponentCast, AgreesWithDynamicCast) {
  Box box;
  Ball ball;
  Radio radio;
  LoudBox loud_box;
  Component* all[] = {&box, &ball, &radio, &loud_box};
  for (Component* c : all) {
    const char* name = typeid(*c).name();
    expect_same_as_dynamic_cast<Component>(*c, name);
    expect_same_as_dynamic_cast<Shape>(*c, name);
    expect_same_as_dynamic_cast<Box>(*c, name);
    expect_same_as_dynamic_cast<Ball>(*c, name);
    expect_same_as_dynamic_cast<Radio>(*c, name);
    expect_same_as_dynamic_cast<Loud>(*c, name);
  }
  // The interface part really sits elsewhere in the object, and the cast lands on it.
  Loud* loud = component_cast<Loud>(&radio);
  ASSERT_NE(loud, nullptr);
  EXPECT_NE(static_cast<void*>(loud), static_cast<void*>(&radio));
  EXPECT_EQ(loud->volume, 3);
  EXPECT_EQ(component_cast<Shape>(static_cast<Component*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace hb
