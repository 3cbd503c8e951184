// The small scene components: the lift closer and the overlay switch (trigger volumes), the
// self-disabling object, the weapon-shop closer, the pause bookkeeping, the dog camera cut,
// the loading tips, the city cinematic's sounds and the touch switch.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "house/player/button.h"
#include "house/player/camera_changer.h"
#include "house/player/close_lift_after_out_and_in.h"
#include "house/player/disable_me.h"
#include "house/player/disable_obj.h"
#include "house/player/door.h"
#include "house/player/eneble_hud.h"
#include "state/game_guide.h"
#include "house/player/gameplay_ui_controller.h"
#include "house/player/start_animation_trigger.h"
#include "house/player/ui_compatibility.h"
#include "platform/animation.h"
#include "platform/core/assets.h"
#include "platform/packages/markers.h"
#include "platform/packages/touch_switch.h"
#include "platform/physics/physics.h"
#include "platform/render.h"
#include "state/keys.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb::test::hud {
namespace {

// Shared fixture for the components that need no player scene. The tests call a component's
// handler directly or advance time through `tw`. GoogleTest builds a fresh fixture for each test,
// so objects and preferences start new every time.
class SmallComponents : public ::testing::Test {
 protected:
  // A collider on an object of this tag, as the physics would report it entering a volume.
  Collider& collider_tagged(const char* name, const char* tag) {
    // A new object is made on every call, so two calls with the same tag give two separate
    // colliders, not one entering twice.
    Object& o = world.create_object(name);
    o.set_tag(tag);
    return o.add_component<BoxCollider>();
  }

  TestWorld tw;
  // Bound to the world inside `tw`, so it must stay declared after it: members are initialised in
  // declaration order.
  World& world = tw.world;
};

// ---------------------------------------------------------------- lift closer

TEST_F(SmallComponents, TheLiftCloserShutsTheDoorsWhenThePlayerStepsThrough) {
  install_animation(world);
  Object& doors = world.create_object("LiftDoors");
  Door& door = doors.add_component<Door>();
  door.opened = true;
  Animator& animator = doors.add_component<Animator>();
  animator.set_controller(world.service<AssetLibrary>()->get<AnimatorController>("lift_doors"));
  // The doors sit two levels above the volume (LiftDoors, Frame, Closer) and no field hands them
  // to the closer, so it has to find them itself, past its direct parent.
  Object& volume = world.create_object("Closer", &world.create_object("Frame", &doors));
  auto& closer = volume.add_component<closeLiftAfterOutAndIn>();
  // One frame brings the animator into its first state. The ASSERT stops the test here if the
  // controller did not load, since the later state checks would then mean nothing.
  tw.frames(1);
  ASSERT_EQ(animator.current_state_name(), "Closed");
  // The doors are put in the open state by hand, so a later "CloseLift" can come only from the
  // closer.
  animator.play("OpenLift");

  closer.on_trigger_enter(collider_tagged("Neighbour", "Neighbour"));
  EXPECT_TRUE(door.opened) << "only the player closes the lift";
  EXPECT_EQ(animator.current_state_name(), "OpenLift");

  closer.on_trigger_enter(collider_tagged("Player", "Player"));
  EXPECT_FALSE(door.opened);
  EXPECT_EQ(animator.current_state_name(), "CloseLift");
}

// There is no door, animator or parent to find here. The real check is that the call returns; the
// expectation only confirms that the closer stayed switched on.
TEST_F(SmallComponents, TheLiftCloserWithoutDoorsDoesNothing) {
  auto& closer = world.create_object("Closer").add_component<closeLiftAfterOutAndIn>();
  closer.on_trigger_enter(collider_tagged("Player", "Player"));
  EXPECT_TRUE(closer.object().active_self());
}

// ---------------------------------------------------------------- overlay switch

TEST_F(SmallComponents, TheOverlaySwitchFiresOnceForThePlayer) {
  // The overlay starts switched off, so finding it on later proves that the volume did it.
  Object& canvas = world.create_object("Canvas");
  canvas.set_active(false);
  auto& hud = world.create_object("HUD").add_component<GamePlay_UiController>();
  hud.hud_Canvas = &canvas;
  auto& volume = world.create_object("HouseEntry").add_component<enebleHud>();
  // This frame lets the HUD start before anyone enters. The opposite order has its own test below.
  WorldDriver(world).frame(1.0f / 60.0f);

  volume.on_trigger_enter(collider_tagged("Dog", "dog"));
  EXPECT_FALSE(canvas.active_self());
  EXPECT_TRUE(volume.object().active_self());

  volume.on_trigger_enter(collider_tagged("Player", "Player"));
  EXPECT_TRUE(canvas.active_self());
  EXPECT_FALSE(volume.object().active_self()) << "it switches itself off so it fires once";
}

// A restarted house reports the volume the player starts in before anything has started; the
// HUD, starting next, switches the overlay off, and the volume switches it on after that.
TEST_F(SmallComponents, TheOverlaySwitchEnteredBeforeTheHudStartedWaitsForIt) {
  // The canvas is created under the marker name and not assigned to the HUD, which must find it
  // while starting; the pointer check below confirms that.
  Object& canvas = world.create_object(std::string(kMarkerCanvasName));
  auto& hud = world.create_object("HUD").add_component<GamePlay_UiController>();
  auto& volume = world.create_object("HouseEntry").add_component<enebleHud>();
  volume.on_trigger_enter(collider_tagged("Player", "Player"));
  // Still active means the entry is remembered but not yet acted on. Switching itself off here
  // would use up its single firing before the HUD's start turns the overlay off again.
  EXPECT_TRUE(volume.object().active_self());
  WorldDriver(world).frame(1.0f / 60.0f);
  EXPECT_EQ(hud.hud_Canvas.get(), &canvas);
  EXPECT_TRUE(canvas.active_self());
  EXPECT_FALSE(volume.object().active_self());
}

// No canvas exists and `hud_Canvas` is never set, so there is nothing to show. The volume must
// still count as used after the HUD has started.
TEST_F(SmallComponents, TheOverlaySwitchWithoutAnOverlayStillSwitchesItselfOff) {
  world.create_object("HUD").add_component<GamePlay_UiController>();
  auto& volume = world.create_object("HouseEntry").add_component<enebleHud>();
  volume.on_trigger_enter(collider_tagged("Player", "Player"));
  WorldDriver(world).frame(1.0f / 60.0f);  // entered before the HUD started: the switch waits for it
  EXPECT_FALSE(volume.object().active_self());
}

// ---------------------------------------------------------------- self-disabling objects

TEST_F(SmallComponents, ASelfDisablingObjectGoesOffAfterItsGameTime) {
  // The object is switched off before the component is added, so `time` is already set when the
  // first activation starts the countdown.
  Object& hint = world.create_object("Hint");
  hint.set_active(false);
  hint.add_component<disableMe>().time = 1.0f;

  hint.set_active(true);
  // Seven frames of 0.125 s give 0.875 s, just short of the 1 s limit; two more give 1.125 s, just
  // past it. Steps of 0.125 are exact in binary, so no rounding error builds up.
  tw.seconds(0.875, 0.125f);
  EXPECT_TRUE(hint.active_self());
  tw.seconds(0.25, 0.125f);
  EXPECT_FALSE(hint.active_self());

  // Each activation gets its full time, also when the last one was cut short.
  hint.set_active(true);
  // The first activation is cut at 0.5 s. After the restart, 0.75 s more makes 1.25 s in total, so
  // a countdown left over from the first activation would already have hidden the object. The new
  // one ends within the next 0.375 s, at 1.125 s of its own.
  tw.seconds(0.5, 0.125f);
  hint.set_active(false);
  hint.set_active(true);
  tw.seconds(0.75, 0.125f);
  EXPECT_TRUE(hint.active_self());
  tw.seconds(0.375, 0.125f);
  EXPECT_FALSE(hint.active_self());
}

TEST_F(SmallComponents, ASelfDisablingObjectWaitsWhilePaused) {
  Object& hint = world.create_object("Hint");
  hint.set_active(false);
  hint.add_component<disableMe>().time = 0.5f;
  hint.set_active(true);
  world.set_time_scale(0);
  // Two seconds of frames at time scale 0 are four times the 0.5 s limit, so a countdown on real
  // time would fail here.
  tw.seconds(2.0, 0.125f);
  EXPECT_TRUE(hint.active_self()) << "game time stands still";
  world.set_time_scale(1);
  tw.seconds(0.625, 0.125f);
  EXPECT_FALSE(hint.active_self());
}

TEST_F(SmallComponents, TheWeaponShopCloserClosesTheShopEachTimeItIsSwitchedOn) {
  Object& shop = world.create_object("WeaponShop");
  Object& closer_object = world.create_object("GameplayPanel");
  closer_object.set_active(false);
  closer_object.add_component<disableObj>().WeaponShop = &shop;
  // Two rounds show that the shop is closed on every activation and not just the first. No frame
  // runs in between, so the closing has to happen inside `set_active`.
  for (int i = 0; i < 2; ++i) {
    shop.set_active(true);
    closer_object.set_active(true);
    EXPECT_FALSE(shop.active_self());
    closer_object.set_active(false);
  }
}

TEST_F(SmallComponents, ThePauseButtonNotesThePauseAdvertCall) {
  auto& button = world.create_object("Pause").add_component<_button>();
  // The key must be absent first, otherwise the 1 read afterwards could be an old value.
  EXPECT_FALSE(tw.prefs.has_key(keys::kPauseAdCallDB));
  button._onclick_pause();
  EXPECT_EQ(tw.prefs.get_int(keys::kPauseAdCallDB), 1);
}

// ---------------------------------------------------------------- dog camera cut

class DogCut : public SmallComponents {
 protected:
  // The members below are already built when this body runs. The dog camera is not marked main and
  // its object starts off, so the view begins on the main camera.
  DogCut() {
    main_camera_object.add_component<Camera>();
    anim_camera.add_component<Camera>().main = false;
    anim_camera.set_active(false);
    changer.mainCam = &main_camera_object;
    changer.AnimCam = &anim_camera;
  }

  // These references are initialised after the base class, so `world` is ready, and before the
  // constructor body, which wires them together.
  Object& main_camera_object = world.create_object("MainCamera");
  Object& anim_camera = world.create_object("DogCamera");
  cameraChanger& changer = world.create_object("CameraChanger").add_component<cameraChanger>();
};

TEST_F(DogCut, CutsToTheDogAndBackAfterTwoSecondsOfGameTime) {
  // No frame has run yet, so the component must have published itself as `Instance` when it was
  // added, replacing any changer from an earlier test.
  EXPECT_EQ(cameraChanger::Instance.get(), &changer);
  Object& dog = world.create_object("Dog");
  dog.set_tag("dog");
  // With the dog 10 m along x and the camera at the origin, the expected view direction is exactly
  // (1, 0, 0).
  dog.transform().set_position({10.0f, 0.0f, 0.0f});
  anim_camera.transform().set_position({0.0f, 0.0f, 0.0f});

  changer.changer();
  EXPECT_FALSE(main_camera_object.get_component<Camera>()->enabled());
  EXPECT_TRUE(anim_camera.active_self());
  const glm::vec3 facing = anim_camera.transform().forward();
  EXPECT_NEAR(facing.x, 1.0f, 1e-5f);
  EXPECT_NEAR(facing.y, 0.0f, 1e-5f);
  EXPECT_NEAR(anim_camera.transform().up().y, 1.0f, 1e-5f) << "the cut camera stays upright";

  // The cut lasts 2 s: it still holds at 1.875 s and is over by 2.125 s.
  tw.seconds(1.875, 0.125f);
  EXPECT_TRUE(anim_camera.active_self());
  tw.seconds(0.25, 0.125f);
  EXPECT_TRUE(main_camera_object.get_component<Camera>()->enabled());
  EXPECT_FALSE(anim_camera.active_self());
}

// With no object tagged "dog" there is nothing to aim at, but the way back must still be
// scheduled, or the player would be left on the dog camera.
TEST_F(DogCut, WithoutADogTheViewStillComesBack) {
  changer.changer();
  EXPECT_TRUE(anim_camera.active_self());
  tw.seconds(2.125, 0.125f);
  EXPECT_TRUE(main_camera_object.get_component<Camera>()->enabled());
  EXPECT_FALSE(anim_camera.active_self());
}

// ---------------------------------------------------------------- loading tips

TEST_F(SmallComponents, LoadingTipsChangeEverySecondAfterTheFirstOneAndAHalf) {
  Object& panel = world.create_object("Loading");
  panel.set_active(false);
  auto& text = world.create_object("Tip").add_component<ui::Text>();
  auto& tips = panel.add_component<GameGuide>();
  // The tips and the target text are set while the panel is off, so its activation starts the
  // timer with everything in place.
  tips.guide = {"Stay in the shadows", "Doors creak", "Dogs bark", "Run when seen"};
  tips.guidText = &text;
  text.text = "-";

  panel.set_active(true);
  tw.seconds(1.375, 0.125f);
  EXPECT_EQ(text.text, "-") << "no tip before 1.5 seconds";
  std::set<std::string> seen;
  int changes = 0;
  std::string last = text.text;
  // The first pass reaches 1.375 + 0.125 = 1.5 s, and the ASSERT below rejects the "-"
  // placeholder, so the first tip has to appear on exactly that frame.
  for (int i = 0; i < 8 * 40; ++i) {  // 40 seconds of frames
    tw.frames(1, 0.125f);
    if (text.text != last) ++changes;
    last = text.text;
    seen.insert(text.text);
    ASSERT_NE(std::find(tips.guide.begin(), tips.guide.end(), text.text), tips.guide.end());
  }
  EXPECT_EQ(seen.size(), tips.guide.size()) << "every tip comes up in 41 draws";
  EXPECT_LE(changes, 41) << "at most one new tip a second";
  // With four tips, an even draw differs from the last one three times in four, so about 30
  // changes are expected; 20 leaves room for chance.
  EXPECT_GE(changes, 20) << "repeats are allowed, but the draws are random";
}

TEST_F(SmallComponents, LoadingTipsWithoutTipsLeaveTheTextAlone) {
  auto& text = world.create_object("Tip").add_component<ui::Text>();
  text.text = "Loading";
  Object& panel = world.create_object("Loading");
  panel.set_active(false);
  // `guide` stays empty, so there is no valid index to draw. Three seconds run well past the time
  // of the first tip.
  panel.add_component<GameGuide>().guidText = &text;
  panel.set_active(true);
  tw.seconds(3.0, 0.125f);
  EXPECT_EQ(text.text, "Loading");
}

// ---------------------------------------------------------------- city cinematic sounds

TEST_F(SmallComponents, TheCinematicPlaysOneOfItsSoundsAndSwitchesItOffAtTheEnd) {
  auto& trigger = world.create_object("Cinematic").add_component<StartAnimationTrigger>();
  std::vector<Object*> sounds;
  for (const char* name : {"Sound0", "Sound1", "Sound2"}) {
    Object& s = world.create_object(name);
    s.set_active(false);
    sounds.push_back(&s);
    trigger.animationSounds.emplace_back(&s);
  }
  std::set<int> chosen;
  // With three sounds drawn evenly, the chance that 30 rounds miss one of them is about 3 ×
  // (2/3)^30, or under 1 in 50,000.
  for (int round = 0; round < 30; ++round) {
    trigger.Play_AnimationSound();
    // `sound` is used as an index a few lines down, so the range is asserted and a bad value ends
    // the test before the access.
    ASSERT_GE(trigger.sound, 0);
    ASSERT_LT(trigger.sound, 3);
    chosen.insert(trigger.sound);
    EXPECT_TRUE(sounds[static_cast<std::size_t>(trigger.sound)]->active_self());
    // Ending the cinematic must switch off the chosen sound, which also gives the next round a
    // start with all three off.
    trigger.ShowInstructionPanel();
    for (Object* s : sounds) EXPECT_FALSE(s->active_self());
  }
  EXPECT_EQ(chosen.size(), 3u) << "every sound can be chosen";
}

TEST_F(SmallComponents, TheCinematicEndedBeforeItsSoundSwitchesOffTheFirst) {
  auto& trigger = world.create_object("Cinematic").add_component<StartAnimationTrigger>();
  Object& first = world.create_object("Sound0");
  // The sound object is active from creation and `Play_AnimationSound` is not called, so the index
  // still has its initial value, which must lead to the first entry.
  trigger.animationSounds.emplace_back(&first);
  trigger.ShowInstructionPanel();
  EXPECT_FALSE(first.active_self());

  auto& silent = world.create_object("Silent").add_component<StartAnimationTrigger>();
  silent.Play_AnimationSound();
  silent.ShowInstructionPanel();  // no sounds: nothing to do, nothing breaks
}

// Off is checked before on, so the second expectation shows a real change and not a default. The
// flag is read back without passing a world.
TEST_F(SmallComponents, TheTouchSwitchFollowsTheBinding) {
  auto& compat = world.create_object("Touch").add_component<UICompatibility>();
  compat.SetCompatibility(false);
  EXPECT_FALSE(touch::ui_compatibility());
  compat.SetCompatibility(true);
  EXPECT_TRUE(touch::ui_compatibility());
}

}  // namespace
}  // namespace hb::test::hud
