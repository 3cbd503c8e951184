// The life-cycle contract components are written against: which hook runs when, in which
// order, across objects, activation, enabling and destruction.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/platform/test_world.h"
#include "platform/core/registry.h"
#include "platform/core/world_driver.h"

namespace hb {
namespace {

// Records every hook it receives into a shared journal, prefixed with its label.
class Recorder : public Component {
 public:
  // Keeps a reference to the caller's journal, so recorders on different objects append to one
  // list. The position of an entry is therefore the order in which the hooks really ran across
  // objects.
  Recorder(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
  void created() override { note("created"); }
  void on_enable() override { note("enabled"); }
  void on_disable() override { note("disabled"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void on_application_quit() override { note("quit"); }
  // A single hook serves both directions, and the flag picks the word: true is noted as "paused",
  // false as "resumed".
  void on_application_pause(bool paused) override { note(paused ? "paused" : "resumed"); }

 private:
  // Joins label and hook with a colon, so label "a" and hook "created" give "a:created". The tests
  // compare whole entries, so changing this format breaks every expected journal.
  void note(const char* hook) { journal_.push_back(label_ + ":" + hook); }
  std::vector<std::string>& journal_;
  std::string label_;
};

using Journal = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test, so each one begins with its own world and
// an empty journal.
class LifecycleTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  // Shorthand bound to the world inside tw. Members are initialised in declaration order, so tw
  // has to stay above this line.
  World& world = tw.world;
  Journal journal;
};

TEST_F(LifecycleTest, HooksRunInFrameOrderAcrossTwoObjects) {
  Object& a = world.create_object("A");
  Object& b = world.create_object("B");
  a.add_component<Recorder>(journal, "a");
  b.add_component<Recorder>(journal, "b");
  tw.frames(2);
  // Setup hooks are grouped by component: a gets created and enabled before b gets either. Frame
  // hooks are grouped by phase: both starts come before the first update, and the second frame
  // adds updates only.
  EXPECT_EQ(journal, (Journal{"a:created", "a:enabled", "b:created", "b:enabled", "a:start", "b:start", "a:update",
                              "b:update", "a:update", "b:update"}));
}

// Two switches are told apart here. An inactive ancestor holds back created itself, while a
// cleared enabled flag holds back only enabled, start and update.
TEST_F(LifecycleTest, CreatedWaitsForFirstActivationButNotForEnabledFlag) {
  Object& parent = world.create_object("Parent");
  // Switched off before the child exists, so the child is never active in the hierarchy when its
  // component is added and created cannot run early.
  parent.set_active(false);
  Object& child = world.create_object("Child", &parent);
  auto& r = child.add_component<Recorder>(journal, "c");
  r.set_enabled(false);
  tw.frames(1);
  EXPECT_TRUE(journal.empty());

  // Activation delivers created inside the call: the journal is checked before another frame runs.
  parent.set_active(true);
  EXPECT_EQ(journal, (Journal{"c:created"}));  // disabled: created only, no start, no update
  tw.frames(1);
  EXPECT_EQ(journal, (Journal{"c:created"}));

  r.set_enabled(true);
  tw.frames(1);
  // Once enabled, the component catches up within one frame: enabled, start, then its first
  // update. The created entry from before is not repeated.
  EXPECT_EQ(journal, (Journal{"c:created", "c:enabled", "c:start", "c:update"}));
}

TEST_F(LifecycleTest, DeactivationReachesChildrenInTreeOrderAndStopsUpdates) {
  Object& root = world.create_object("Root");
  Object& kid = world.create_object("Kid", &root);
  root.add_component<Recorder>(journal, "root");
  kid.add_component<Recorder>(journal, "kid");
  tw.frames(1);
  journal.clear();

  root.set_active(false);
  // The disabled hooks run inside set_active, parent before child, with no frame in between.
  EXPECT_EQ(journal, (Journal{"root:disabled", "kid:disabled"}));
  // The kid's own switch was never touched, so active_self stays true. Only the combined state,
  // which takes the ancestors into account, turns false.
  EXPECT_FALSE(kid.active_in_hierarchy());
  EXPECT_TRUE(kid.active_self());
  tw.frames(1);
  // Still the two disabled entries: a frame passed and neither object added an update.
  EXPECT_EQ(journal.size(), 2u);

  journal.clear();
  root.set_active(true);
  tw.frames(1);
  // Start does not run again; created neither.
  EXPECT_EQ(journal, (Journal{"root:enabled", "kid:enabled", "root:update", "kid:update"}));
}

TEST_F(LifecycleTest, UpdateRunsWhilePausedWithZeroDeltaTime) {
  // Stores the delta time that each update sees, so the length of the list also proves how many
  // updates ran.
  struct DtProbe : Component {
    std::vector<float> seen;
    void update() override { seen.push_back(time().delta_time); }
  };
  auto& probe = world.create_object("P").add_component<DtProbe>();
  world.set_time_scale(0);
  tw.frames(2, 0.5f);
  world.set_time_scale(1);
  tw.frames(1, 0.5f);
  EXPECT_EQ(probe.seen, (std::vector<float>{0.0f, 0.0f, 0.5f}));
  // Three frames of 0.5 ran, two of them at scale 0. Game time adds up 0 + 0 + 0.5 = 0.5, while
  // real time ignores the scale and reaches 1.5.
  EXPECT_DOUBLE_EQ(world.time().game_time, 0.5);
  EXPECT_DOUBLE_EQ(world.time().real_time, 1.5);
}

TEST_F(LifecycleTest, DestroyMarksThenRemovesAtFrameEndAndRefsReadNull) {
  Object& doomed = world.create_object("Doomed");
  Object& child = world.create_object("Child", &doomed);
  auto& r = doomed.add_component<Recorder>(journal, "d");
  // Three references watch one destruction: the object itself, its child, and a component on it.
  // Destroying the parent alone must clear all three.
  Ref<Object> object_ref = &doomed;
  Ref<Object> child_ref = &child;
  Ref<Recorder> component_ref = &r;
  tw.frames(1);
  journal.clear();

  // Destroys its target from inside an update, the moment when removing it at once would disturb
  // the running frame. Clearing target afterwards makes later updates return early.
  struct Destroyer : Component {
    Ref<Object> target;
    bool still_there_after_destroy = false;
    void update() override {
      if (!target) return;
      world().destroy(*target);
      // Read straight after destroy: the reference still holds here, because the object is only
      // marked until the frame ends.
      still_there_after_destroy = static_cast<bool>(target);
      target = nullptr;
    }
  };
  // Created after the doomed object, so its update comes second and the doomed recorder has
  // already noted its own.
  auto& destroyer = world.create_object("Destroyer").add_component<Destroyer>();
  destroyer.target = &doomed;
  tw.frames(1);
  EXPECT_TRUE(destroyer.still_there_after_destroy);
  EXPECT_FALSE(object_ref);
  EXPECT_FALSE(child_ref);
  EXPECT_FALSE(component_ref);
  EXPECT_EQ(world.find_object("Doomed"), nullptr);
  // It still updated in the frame it was destroyed (it came first), then was disabled.
  EXPECT_EQ(journal, (Journal{"d:update", "d:disabled"}));
}

// The inactive object is created first under the same name and tag, so a search that ignored the
// active state would return it and fail here.
TEST_F(LifecycleTest, FindSeesOnlyActiveObjectsWhateverTheComponentFlag) {
  Object& hidden = world.create_object("Thing");
  hidden.set_tag("Player");
  auto& hidden_rec = hidden.add_component<Recorder>(journal, "h");
  hidden.set_active(false);
  Object& shown = world.create_object("Thing");
  shown.set_tag("Player");
  auto& shown_rec = shown.add_component<Recorder>(journal, "s");
  // Clearing the component's flag leaves its object active, so find_first must still return this
  // recorder.
  shown_rec.set_enabled(false);

  EXPECT_EQ(world.find_object("Thing"), &shown);
  EXPECT_EQ(world.find_with_tag("Player"), &shown);
  EXPECT_EQ(world.find_first<Recorder>(), &shown_rec);
  EXPECT_EQ(world.find_all_with_tag("Player").size(), 1u);
  // Both objects now qualify, and the one created earlier wins although it was activated later.
  hidden.set_active(true);
  EXPECT_EQ(world.find_first<Recorder>(), &hidden_rec);  // creation order
}

TEST_F(LifecycleTest, FindByPathWalksFromARoot) {
  Object& hud = world.create_object("HUD");
  Object& panel = world.create_object("Panel", &hud);
  Object& button = world.create_object("Pick", &panel);
  // The first segment names a root and each further one a child. A lookup from hud starts below
  // it, so the path there leaves out "HUD".
  EXPECT_EQ(world.find_object("HUD/Panel/Pick"), &button);
  EXPECT_EQ(hud.find_child("Panel/Pick"), &button);
  EXPECT_EQ(button.path(), "HUD/Panel/Pick");
  EXPECT_EQ(world.find_object("HUD/Nothing"), nullptr);
  panel.set_active(false);
  // One inactive object on the way is enough to make a world lookup return null, though the
  // button's own switch is still on.
  EXPECT_EQ(world.find_object("HUD/Panel/Pick"), nullptr);
  EXPECT_EQ(hud.find_child("Panel/Pick"), &button);  // a child lookup sees inactive objects
  EXPECT_EQ(hud.find_descendant("Pick"), &button);     // at any depth, inactive or not
  EXPECT_EQ(panel.find_descendant("Panel"), nullptr);  // below, never the object itself
}

TEST_F(LifecycleTest, HookBatchHoldsHooksUntilCommitAndAbandonLeavesNoTrace) {
  {
    // While the batch is open, added components receive no hooks and the new objects cannot be
    // found by name.
    HookBatch batch(world);
    Object& a = world.create_object("A");
    a.add_component<Recorder>(journal, "a");
    Object& b = world.create_object("B", &a);
    b.add_component<Recorder>(journal, "b");
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(world.find_object("A"), nullptr);
    // Delivers the held hooks inside the call, in creation order. The batch still goes out of
    // scope afterwards, and the committed objects stay.
    batch.commit();
  }
  EXPECT_EQ(journal, (Journal{"a:created", "a:enabled", "b:created", "b:enabled"}));

  journal.clear();
  {
    HookBatch batch(world);
    world.create_object("C").add_component<Recorder>(journal, "c");
    // Leaving the scope without commit abandons.
  }
  tw.frames(1);
  EXPECT_EQ(world.find_object("C"), nullptr);
  // Only A and B are left: the abandoned C is removed from the world, not merely kept silent.
  EXPECT_EQ(world.object_count(), 2u);
  // The first frame since the commit, so a and b get their start here. No entry from c appears at
  // all.
  EXPECT_EQ(journal, (Journal{"a:start", "b:start", "a:update", "b:update"}));
}

TEST_F(LifecycleTest, SceneLoadReplacesAllButSurvivorsAtFrameEnd) {
  Object& keeper = world.create_object("Ads");
  // This flag is what exempts the object from the clearing that a scene load does; OldRoom,
  // without it, goes away.
  keeper.set_survives_load(true);
  Ref<Object> keeper_ref = &keeper;
  Ref<Object> old_ref = &world.create_object("OldRoom");
  int built = 0;
  // The callback captures built and old_ref by reference and runs later, inside tw.frames, so both
  // must still be alive then. The counter shows that it runs once.
  world.request_scene_load({3, "House03"}, [&](World& w) {
    ++built;
    EXPECT_FALSE(old_ref);  // the old scene is gone before the new one is built
    w.create_object("NewRoom");
    return true;
  });
  EXPECT_TRUE(old_ref);  // nothing happens until the end of the frame
  tw.frames(1);
  EXPECT_EQ(built, 1);
  EXPECT_TRUE(keeper_ref);
  EXPECT_NE(world.find_object("NewRoom"), nullptr);
  EXPECT_EQ(world.scene().build_index, 3);
  EXPECT_EQ(world.scene().name, "House03");
}

TEST_F(LifecycleTest, QuitAndBackgroundReachActiveComponents) {
  world.create_object("A").add_component<Recorder>(journal, "a");
  // Drops the created and enabled entries that add_component already caused. No frame runs in this
  // test, so start and update never appear.
  journal.clear();
  WorldDriver(world).set_background(true);
  // Each call uses a new temporary driver, yet the repeat is recognised, so the background state
  // outlives the driver object.
  WorldDriver(world).set_background(true);  // no second notice
  WorldDriver(world).set_background(false);
  WorldDriver(world).application_quit();
  EXPECT_EQ(journal, (Journal{"a:paused", "a:resumed", "a:quit"}));
  EXPECT_TRUE(world.quit_requested());
}

TEST_F(LifecycleTest, LateUpdateRunsAfterUpdatesSequencesAndDelayedCallsForThoseWhoAsk) {
  struct Late : Component {
    Journal& journal;
    // Asks for the late step in the constructor; overriding late_update is paired with this
    // request.
    explicit Late(Journal& j) : journal(j) { use_late_update(); }
    void update() override { journal.push_back("update"); }
    void late_update() override { journal.push_back("late"); }
    // Waits before it writes, so each entry belongs to a frame after the one where the wait began.
    // The loop has no end of its own.
    Sequence step() {
      for (;;) {
        co_await next_frame();
        journal.push_back("sequence");
      }
    }
  };
  auto& late = world.create_object("L").add_component<Late>(journal);
  world.create_object("R").add_component<Recorder>(journal, "r");
  late.start_sequence(late.step());
  late.invoke_repeating([this] { journal.push_back("invoke"); }, 0, 0.001);
  // A warm-up frame takes the one-time hooks and gets the sequence to its wait. The next frame
  // then shows the steady order.
  tw.frames(1);
  journal.clear();
  tw.frames(1);
  // Updates of all objects finish first, then the sequence, then the delayed call, and the late
  // step closes the frame even though its object was created first.
  EXPECT_EQ(journal, (Journal{"update", "r:update", "sequence", "invoke", "late"}));
  journal.clear();
  // Pausing and disabling are combined, so the enabled recorder shows that the silence of this
  // component comes from its flag and not from the zero time scale.
  world.set_time_scale(0);
  late.set_enabled(false);
  tw.frames(1);
  // Disabled: neither its update nor its late step runs; the others go on while paused.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "late"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "update"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "r:update"), 1);
}

// Made by the registry from its name, as a scene file makes components: it reaches its journal
// through a pointer the test sets.
struct Named : Component {
  // Static because the registry's make() takes no arguments, so there is no constructor call to
  // hand a journal to. It must be set before the first frame, since update dereferences it.
  static inline Journal* journal = nullptr;
  void update() override { journal->push_back("named:update"); }
};

// The frame walks only components whose type may step; each way a stepping component can be
// made or can get its update must still reach it, in creation order, and one that never steps
// still hears the application hooks.
TEST_F(LifecycleTest, UpdateReachesEveryComponentThatStepsHoweverItWasMade) {
  struct Inherits : Recorder {
    using Recorder::Recorder;  // its update is Recorder's
  };
  // Its update override is private, so outside code cannot name it through this type. The virtual
  // call through Component must reach it all the same.
  class Hidden : public Component {
   public:
    explicit Hidden(Journal& j) : journal_(j) {}

   private:
    void update() override { journal_.push_back("hidden:update"); }
    Journal& journal_;
  };
  // Overrides no update, so it must be missing from every frame's entries and still receive the
  // quit hook.
  struct Quiet : Component {
    Journal& journal;
    explicit Quiet(Journal& j) : journal(j) {}
    void on_application_quit() override { journal.push_back("quiet:quit"); }
  };
  // The registry is shared by the whole process, so running this test again in the same process
  // would find the name already there.
  if (!Registry::instance().find("LifecycleNamedStepper")) Registry::instance().add<Named>("LifecycleNamedStepper");
  Named::journal = &journal;

  Object& o = world.create_object("O");
  o.add_component<Recorder>(journal, "first");
  o.add_component<Quiet>(journal);
  auto& inherits = o.add_component<Inherits>(journal, "inherits");
  o.add_component<Hidden>(journal);
  // Handed over as a plain Component pointer: the static type says nothing about an update, so the
  // stepping has to be found some other way than from the argument's type.
  o.add_component(std::unique_ptr<Component>(new Recorder(journal, "erased")));
  o.add_component(Registry::instance().find("LifecycleNamedStepper")->make());
  tw.frames(1);
  journal.clear();
  tw.frames(1);
  EXPECT_EQ(journal, (Journal{"first:update", "inherits:update", "hidden:update", "erased:update", "named:update"}));

  journal.clear();
  world.destroy(inherits);
  tw.frames(2);
  // Destroyed between frames, so it is already marked when the next one begins: it gets no update,
  // its disabled hook follows the others' updates, and the second frame no longer knows it.
  EXPECT_EQ(journal, (Journal{"first:update", "hidden:update", "erased:update", "named:update", "inherits:disabled",
                              "first:update", "hidden:update", "erased:update", "named:update"}));
  journal.clear();
  WorldDriver(world).application_quit();
  // Hidden and Named override no quit hook and leave no entry, and the destroyed component is
  // gone.
  EXPECT_EQ(journal, (Journal{"first:quit", "quiet:quit", "erased:quit"}));
  // The static pointer outlives the fixture's journal, so it is cleared before the journal goes
  // away.
  Named::journal = nullptr;
}

TEST_F(LifecycleTest, ComponentDestroyedAloneLeavesItsObject) {
  Object& o = world.create_object("O");
  auto& r = o.add_component<Recorder>(journal, "r");
  Ref<Recorder> ref = &r;
  tw.frames(1);
  journal.clear();
  world.destroy(r);
  tw.frames(1);
  EXPECT_FALSE(ref);
  // Only the component is removed: the list is empty while the object itself can still be found by
  // name.
  EXPECT_EQ(o.components().size(), 0u);
  EXPECT_EQ(journal, (Journal{"r:disabled"}));  // marked: no update in its last frame
  EXPECT_EQ(world.find_object("O"), &o);
}

}  // namespace
}  // namespace hb
