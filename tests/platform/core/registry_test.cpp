// The registry's field codecs and bound calls: what a scene value may be, what it is refused
// for, and how bindings call operations with their argument.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/registry.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb {
namespace {

// Carries one field for each kind of value under test, and one operation for each kind of
// argument: none, integer, string and object.
struct Gadget : Component {
  bool flag = false;
  int count = 0;
  float speed = 0;
  std::string label;
  glm::vec3 offset{0};
  Color tint;
  Ref<Object> target;
  Ref<Gadget> partner;
  std::vector<int> steps;
  std::vector<BoundCall> on_use;
  // A log written by the operations below. It is not registered as a field, so it is neither read
  // from nor written to scene values.
  std::vector<std::string> calls;

  void Ping() { calls.push_back("Ping"); }
  void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
  void Name(std::string s) { calls.push_back("Name " + s); }
  // Accepts a null object and logs "Aim none" for it, otherwise the object's name.
  void Aim(Object* o) { calls.push_back(std::string("Aim ") + (o ? o->name() : "none")); }
};

// Resolves paths against the world's roots, as the scene loader does against its scene.
class WorldContext : public LoadContext {
 public:
  explicit WorldContext(World& world) : world_(world) {}
  // Returns a reference, so a missing object cannot be reported as null. It throws FieldError with
  // the path in the message, which the refusal tests look for.
  Object& resolve_object(std::string_view path) override {
    Object* o = world_.find_object(path);
    if (!o) throw FieldError("no object at path \"" + std::string(path) + "\"");
    return *o;
  }
  // Refuses every asset name, since none of Gadget's fields holds an asset.
  std::shared_ptr<const Asset> resolve_asset(std::type_index, std::string_view name) override {
    throw FieldError("no assets here: " + std::string(name));
  }

 private:
  World& world_;
};

class RegistryTest : public ::testing::Test {
 protected:
  // Runs once before the first test of the suite. The early return covers a repeated run in one
  // process, where the shared registry still has the type.
  static void SetUpTestSuite() {
    if (Registry::instance().find("Gadget")) return;
    Registry::instance()
        .add<Gadget>("Gadget")
        .field("flag", &Gadget::flag)
        .field("count", &Gadget::count)
        .field("speed", &Gadget::speed)
        .field("label", &Gadget::label)
        .field("offset", &Gadget::offset)
        .field("tint", &Gadget::tint)
        .field("target", &Gadget::target)
        .field("partner", &Gadget::partner)
        .field("steps", &Gadget::steps)
        .field("on_use", &Gadget::on_use)
        .op("Ping", &Gadget::Ping)
        .op("Add", &Gadget::Add)
        .op("Name", &Gadget::Name)
        .op("Aim", &Gadget::Aim);
  }

  // Reads a JSON value into the gadget the way a scene load would, through the registered field.
  // It returns void because ASSERT_NE needs that, and a failed assertion leaves only this
  // function, not the calling test.
  void set(const std::string& field, const Json& value) {
    const FieldInfo* f = Registry::instance().find("Gadget")->field(field);
    ASSERT_NE(f, nullptr) << field;
    f->read(gadget, value, context);
  }
  // Turns a refusal into text: the FieldError's message, or "accepted" when nothing was thrown. A
  // value wrongly let through thus fails the caller's search for the expected words.
  std::string refusal(const std::string& field, const Json& value) {
    try {
      set(field, value);
    } catch (const FieldError& e) {
      return e.what();
    }
    return "accepted";
  }

  test::TestWorld tw;
  // Built from tw, as are the two members below, so tw must stay declared first.
  WorldContext context{tw.world};
  Gadget& gadget = tw.world.create_object("Tool").add_component<Gadget>();
  // Deliberately has no Gadget, so it serves as a valid object target but an invalid partner.
  Object& lamp = tw.world.create_object("Lamp");
};

TEST_F(RegistryTest, FieldsReadTheirValuesAndWriteThemBack) {
  set("flag", true);
  set("count", -7);
  set("speed", 2.5);
  set("label", "Pick");
  set("offset", Json::array({1, 2, 3}));
  set("tint", Json::array({1, 0, 0}));
  set("target", "Lamp");
  set("partner", "Tool");
  set("steps", Json::array({3, 1}));
  EXPECT_TRUE(gadget.flag);
  EXPECT_EQ(gadget.count, -7);
  EXPECT_FLOAT_EQ(gadget.speed, 2.5f);
  EXPECT_EQ(gadget.offset, glm::vec3(1, 2, 3));
  // Three numbers are enough for a colour: [1, 0, 0] is read with a fourth component of 1.
  EXPECT_EQ(gadget.tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(gadget.target.get(), &lamp);
  // A component reference is given as an object path. "Tool" leads to the object that holds this
  // very gadget, so it becomes its own partner.
  EXPECT_EQ(gadget.partner.get(), &gadget);
  // Writing goes the other way: references come back as the paths they were read from, not as
  // anything tied to the running world.
  const Json fields = describe_fields(gadget);
  EXPECT_EQ(fields["label"], "Pick");
  EXPECT_EQ(fields["target"], "Lamp");
  EXPECT_EQ(fields["partner"], "Tool");
  EXPECT_EQ(fields["steps"], Json::array({3, 1}));
}

TEST_F(RegistryTest, WrongValuesAreRefusedWithWhatWasExpectedAndFound) {
  // Maps each field to a value it must refuse and to a part of the expected message.
  const std::map<std::string, std::pair<Json, std::string>> cases = {
      {"flag", {1, "expected true or false, found an integer 1"}},
      {"count", {2.5, "expected an integer, found a number 2.5"}},
      {"speed", {"fast", "expected a number, found a string \"fast\""}},
      {"offset", {Json::array({1, 2}), "expected [x, y, z]"}},
      {"target", {"Nowhere/Lamp", "no object at path \"Nowhere/Lamp\""}},
      {"partner", {"Lamp", "object \"Lamp\" has no component of the field's type"}},
      {"steps", {Json::array({1, "two"}), "element 1: expected an integer"}},
  };
  for (const auto& [field, c] : cases) {
    // Searches for a substring, so the message may carry more context around it. The second call
    // to refusal only supplies the failure text.
    EXPECT_NE(refusal(field, c.first).find(c.second), std::string::npos) << field << ": " << refusal(field, c.first);
  }
  // 4294967296 is 2 to the power 32, a whole number that does not fit the int field. Cut down to
  // 32 bits it would become 0, so it must be refused and not narrowed.
  EXPECT_NE(refusal("count", Json(4294967296LL)).find("within 32 bits"), std::string::npos);
}

TEST_F(RegistryTest, BindingsCallTheirOperationsInOrderWithArguments) {
  set("on_use", Json::array({
                    {{"target", "Tool"}, {"component", "Gadget"}, {"op", "Ping"}},
                    {{"target", "Tool"}, {"component", "Gadget"}, {"op", "Add"}, {"arg", 3}},
                    {{"target", "Tool"}, {"component", "Gadget"}, {"op", "Name"}, {"arg", "lamp"}},
                    {{"target", "Tool"}, {"component", "Gadget"}, {"op", "Aim"}, {"arg", "Lamp"}},
                }));
  // Runs the bindings in list order. The log then shows each argument in its own type: 3 as an
  // integer, "lamp" as plain text, and "Lamp" resolved to the object whose name is logged.
  invoke_all(gadget.on_use);
  EXPECT_EQ(gadget.calls, (std::vector<std::string>{"Ping", "Add 3", "Name lamp", "Aim Lamp"}));
  const Json written = describe_fields(gadget)["on_use"];
  // Arguments keep their kind when written back: the integer stays a number, and the object
  // argument becomes its path again.
  EXPECT_EQ(written[1]["arg"], 3);
  EXPECT_EQ(written[3]["arg"], "Lamp");
}

TEST_F(RegistryTest, BadBindingsNameTheirFault) {
  // Each binding has a single fault and is otherwise valid, so the message can only come from the
  // check it is paired with.
  const std::vector<std::pair<Json, std::string>> cases = {
      {{{"target", "Tool"}, {"component", "Gizmo"}, {"op", "Ping"}}, "unknown component type \"Gizmo\""},
      {{{"target", "Tool"}, {"component", "Gadget"}, {"op", "Pong"}}, "has no operation \"Pong\""},
      {{{"target", "Lamp"}, {"component", "Gadget"}, {"op", "Ping"}}, "object \"Lamp\" has no Gadget"},
      {{{"target", "Tool"}, {"component", "Gadget"}, {"op", "Add"}, {"arg", "x"}}, "argument of Gadget.Add"},
      {{{"target", "Tool"}, {"component", "Gadget"}, {"op", "Ping"}, {"arg", 1}}, "takes no argument"},
      {{{"target", "Tool"}, {"component", "Gadget"}, {"op", "Ping"}, {"when", 1}}, "unknown key \"when\""},
  };
  for (const auto& [binding, expected] : cases) {
    // The field expects a list, so the single binding is wrapped in an array of one.
    const std::string message = refusal("on_use", Json::array({binding}));
    EXPECT_NE(message.find(expected), std::string::npos) << message;
  }
}

TEST_F(RegistryTest, ABindingToADestroyedTargetIsSkipped) {
  Gadget& other = tw.world.create_object("Other").add_component<Gadget>();
  set("on_use", Json::array({{{"target", "Other"}, {"component", "Gadget"}, {"op", "Ping"}},
                             {{"target", "Tool"}, {"component", "Gadget"}, {"op", "Ping"}}}));
  // Removes the target at once and not at the frame's end, so the binding is already dead when
  // invoke_all reaches it.
  WorldDriver(tw.world).destroy_immediate(other.object());
  invoke_all(gadget.on_use);
  // The dead binding comes first in the list, so this one entry shows that skipping it does not
  // stop those behind it.
  EXPECT_EQ(gadget.calls, (std::vector<std::string>{"Ping"}));
}

TEST_F(RegistryTest, TypeNameComesFromTheRegistry) { EXPECT_EQ(gadget.type_name(), "Gadget"); }

}  // namespace
}  // namespace hb
