// The animation content the houses share: every file loads, each rig family animates only
// the parts its prefabs have, and the names the game uses are there and behave.
#include <filesystem>
#include <map>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "house/player/register_hud.h"
#include "platform/animation.h"
#include "platform/core/registry.h"
#include "tests/platform/animation/animation_fixture.h"
#include "hb_build_paths.h"

namespace hb {
namespace {

namespace fs = std::filesystem;

// The root of the real content on disk, fixed at build time, so these tests check the actual files
// and not inline samples.
const fs::path kContent = HB_CONTENT_DIR;

// Returns the asset names in one animation folder, without descending into subfolders:
// "door_open.json" becomes "door_open", the form the library is asked for. A missing folder throws
// from the iterator.
std::vector<std::string> names_in(const char* folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(kContent / "animation" / folder)) {
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  }
  // Directory order is unspecified; sorting keeps failures in the same order on every machine.
  std::sort(names.begin(), names.end());
  return names;
}

class AnimationContentTest : public test::AnimationFixture {
 protected:
  AnimationContentTest() {
    // The city cinematic's clip ends in a call on the cinematic's own component.
    register_hud_types(Registry::instance());
    // The types above must be registered before the first clip is loaded, because its events are
    // resolved at load. The library is fetched here once and used by every test.
    install_animation(world);
    library = world.service<AssetLibrary>();
  }

  // A carrier object with the named children.
  Object& rig(const std::string& name, std::initializer_list<const char*> parts) {
    // Clips find parts by path from the object carrying the animator, so the children get exactly
    // the names the tracks use. An empty list gives a bare object, enough for clips whose only
    // path is "".
    Object& root = world.create_object(name);
    for (const char* p : parts) world.create_object(p, &root);
    return root;
  }

  // Borrowed from the world; the fixture never deletes it.
  AssetLibrary* library = nullptr;
};

TEST_F(AnimationContentTest, EveryClipAndControllerLoads) {
  const auto clips = names_in("clips");
  const auto controllers = names_in("controllers");
  // Without these two checks an empty folder would let the loops below pass without testing
  // anything.
  ASSERT_FALSE(clips.empty());
  ASSERT_FALSE(controllers.empty());
  // A file that fails to load is reported by name and the loop goes on, so one run lists every
  // broken file.
  for (const auto& n : clips) EXPECT_NO_THROW(library->get<AnimationClip>(n)) << n;
  for (const auto& n : controllers) EXPECT_NO_THROW(library->get<AnimatorController>(n)) << n;
}

TEST_F(AnimationContentTest, EachClipAnimatesOnlyThePartsOfItsRigFamily) {
  // Maps the start of a clip's name to the paths it may animate; "" is the carrying object itself.
  // A track for a part outside the set fails, but a clip need not use the whole set. No prefix
  // here begins with another, so a clip matches at most one; keep it so when adding a family,
  // since the search does not stop at the first match.
  const std::map<std::string, std::set<std::string>> families = {
      {"door_", {"Leaf"}},
      {"main_gate_", {"LeftDoor", "RightDoor"}},
      {"sliding_door_", {"LeftDoor", "RightDoor"}},
      {"lift_doors_", {"LeftDoor", "RightDoor"}},
      {"lift_cabin_", {"Cabin"}},
      {"peek_", {"Shutter"}},
      {"hands_", {"ArmL", "ArmR"}},
      {"neighbour_", {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}},
      {"dog_", {"", "Body", "Head", "LegFL", "LegFR", "LegBL", "LegBR", "Tail"}},
      {"splash_", {"Name"}},
      {"inventory_", {"Picture"}},
      {"cat_", {"Body", "Head", "LegFL", "LegFR", "LegBL", "LegBR", "Tail"}},
      {"cctv_", {"Head"}},
      {"crate_", {"Crate"}},
      {"card_", {""}},            // a house card slides itself along the carousel
      {"energy_", {""}},          // a lost energy bar
      {"shop_", {"", "Highlight"}},  // the shop button's bounce, a tool entry's highlight
      // The city's figures, cinematic camera, shop windows and bikes.
      {"hit", {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}},
      {"yelling", {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}},
      {"city_man_", {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"}},
      {"city_cinematic", {"Cam"}},
      {"window_", {"ShardA", "ShardB", "ShardC"}},
      {"city_bike_", {"Frame", "Frame/Rider"}},  // the bike, and the thief who rides one off
      {"daily_", {""}},           // the daily reward button's attention pulse
  };
  for (const auto& name : names_in("clips")) {
    const std::set<std::string>* parts = nullptr;
    for (const auto& [prefix, family] : families) {
      // True only when the name starts with the prefix, as the search may match at position 0
      // alone.
      if (name.rfind(prefix, 0) == 0) parts = &family;
    }
    // Has to be an ASSERT: the pointer is dereferenced in the loop that follows. A new clip with
    // an unlisted prefix ends the test here.
    ASSERT_NE(parts, nullptr) << name << " belongs to no rig family";
    for (const auto& track : library->get<AnimationClip>(name)->tracks) {
      EXPECT_TRUE(parts->count(track.path)) << name << " animates \"" << track.path << "\"";
    }
  }
}

TEST_F(AnimationContentTest, HingedDoorOpensWhenEnabledAndClosesWithTheSwappedController) {
  Object& door = rig("Door", {"Leaf"});
  auto& animator = door.add_component<Animator>();
  // Disabled while the controller is assigned, so that enabling is what starts the opening, with
  // no play call.
  animator.set_enabled(false);
  animator.controller = library->get<AnimatorController>("door_open");
  animator.set_enabled(true);
  // One frame for time 0, then enough whole steps of kDt to cover the state's length.
  frames(1 + static_cast<int>(animator.current_state_length() / kDt));
  EXPECT_NEAR(yaw(*door.find_child("Leaf")), -90.0f, 1e-3f);

  // Swapping the controller on an enabled animator starts the new one's state without a play call.
  animator.set_controller(library->get<AnimatorController>("door_close"));
  // Rounded up so a length between two steps is still played out: 0.6 s is 4.8 steps of an eighth,
  // so 5 are run.
  frames(1 + static_cast<int>(std::ceil(animator.current_state_length() / kDt)));
  EXPECT_NEAR(yaw(*door.find_child("Leaf")), 0.0f, 1e-3f);
  EXPECT_LE(animator.current_state_length(), 0.6f) << "closes within the close sound";
}

TEST_F(AnimationContentTest, LiftRunsWithTheStateNamesTheGamePlays) {
  Object& doors = rig("LiftDoors", {"LeftDoor", "RightDoor"});
  Object& shaft = rig("LiftCabin", {"Cabin"});
  auto& door_animator = doors.add_component<Animator>();
  auto& cabin_animator = shaft.add_component<Animator>();
  door_animator.controller = library->get<AnimatorController>("lift_doors");
  cabin_animator.controller = library->get<AnimatorController>("lift_cabin");

  door_animator.play("OpenLift");
  // The length is read straight after play with no frame in between, so play has to change the
  // state at once.
  frames(1 + static_cast<int>(door_animator.current_state_length() / kDt));
  EXPECT_NEAR(doors.find_child("LeftDoor")->transform().local_position.x, -1.15f, 1e-4f);
  door_animator.play("CloseLift");
  // A length of zero would make the next line run a single frame, and the position check would
  // then fail for a less obvious reason.
  EXPECT_GT(door_animator.current_state_length(), 0.0f);
  frames(1 + static_cast<int>(door_animator.current_state_length() / kDt));
  EXPECT_NEAR(doors.find_child("RightDoor")->transform().local_position.x, 0.4f, 1e-4f);

  cabin_animator.play("LiftCabinUp");
  EXPECT_LE(cabin_animator.current_state_length(), 2.1f) << "arrives within the game's wait";
  // 2.1 s is 16.8 steps, so 17 is the first whole number that covers it.
  frames(1 + 17);  // 2.1 s
  EXPECT_NEAR(shaft.find_child("Cabin")->transform().local_position.y, 3.0f, 1e-4f);
  cabin_animator.play("LiftCabinDown");
  frames(1 + 17);
  EXPECT_NEAR(shaft.find_child("Cabin")->transform().local_position.y, 0.0f, 1e-4f);
}

TEST_F(AnimationContentTest, HandsFollowTheGamesFlags) {
  Object& hands = rig("Hands", {"ArmL", "ArmR"});
  auto& animator = hands.add_component<Animator>();
  animator.controller = library->get<AnimatorController>("hands");
  struct Step {
    // Holds only the flags that change. The others keep their value from earlier steps, so the
    // order of the table matters: the last row expects Walk because the row before it set that
    // flag, and idle is still true then as well.
    std::map<std::string, bool> flags;
    const char* state;
  };
  // As the player controller sets them: moving, running, picking with both flags, idle.
  const Step steps[] = {
      {{{"idle", false}, {"walk", true}}, "Walk"},
      {{{"run", true}, {"walk", false}}, "Run"},
      {{{"idle", false}, {"run", false}, {"pick", true}, {"left_pick", true}}, "Pick"},
      {{{"pick", false}}, "LeftPick"},
      {{{"left_pick", false}, {"idle", true}}, "Idle"},
      {{{"hide", true}, {"walk", true}}, "Hide"},
      {{{"hide", false}}, "Walk"},
  };
  // Lets the controller settle in its starting state before the first flags are set.
  frames(1);
  for (const Step& s : steps) {
    for (const auto& [flag, value] : s.flags) animator.set_bool(flag, value);
    // All flags of a step are set before this frame, so the order in which the map yields them
    // does not matter. One frame must be enough to change state.
    frames(1);
    EXPECT_EQ(animator.current_state_name(), s.state);
  }
}

TEST_F(AnimationContentTest, HouseDogWalksTurnsAndRunsByItsBools) {
  Object& dog = rig("dog", {"Body", "Head", "LegFL", "LegFR", "LegBL", "LegBR", "Tail"});
  auto& animator = dog.add_component<Animator>();
  // Lets the clips move and turn the dog object itself, which the position and yaw checks below
  // depend on.
  animator.apply_root_motion = true;
  animator.controller = library->get<AnimatorController>("dog");
  const auto walk = library->get<AnimationClip>("dog_walk");
  EXPECT_EQ(animator.current_state_name(), walk->name) << "the walk state is named like the clip";

  // Eight steps after time 0 are 1 s of walking.
  frames(1 + 8);
  EXPECT_GT(dog.transform().local_position.z, 1.0f) << "the walk carries the dog forward";

  animator.set_bool("right", true);
  frames(1 + 16);
  EXPECT_EQ(animator.current_state_name(), "dog_turn_right");
  // A half turn may be read as 180 or -180, so only its size is compared.
  EXPECT_NEAR(std::abs(yaw(dog)), 180.0f, 1.0f);
  // A bool stays set until it is changed, so it is cleared before the walk is played again.
  animator.set_bool("right", false);
  animator.play(walk->name);
  frames(2);
  EXPECT_EQ(animator.current_state_name(), "dog_walk");

  animator.set_bool("run", true);
  frames(1);
  EXPECT_EQ(animator.current_state_name(), "dog_run");
  // Another second of running, to show that the state neither ends nor falls back to the walk.
  frames(8);
  EXPECT_EQ(animator.current_state_name(), "dog_run") << "running does not end";
}

TEST_F(AnimationContentTest, NeighbourClipsPlayOnHisRig) {
  Object& neighbour = rig("Neighbour", {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"});
  auto& player = neighbour.add_component<ClipPlayer>();
  for (const char* name : {"neighbour_idle", "neighbour_walk", "neighbour_run", "neighbour_phone_talk",
                           "neighbour_greet", "neighbour_point", "neighbour_kick", "neighbour_punch", "neighbour_slip",
                           "neighbour_fall", "neighbour_search"}) {
    // Clips added one by one are then known to the player by their own names, which the calls
    // below use.
    player.add_clip(library->get<AnimationClip>(name));
  }
  EXPECT_GT(player.length("neighbour_point"), 1.0f) << "the capture waits its length less a second";
  EXPECT_GT(player.length("neighbour_kick"), 1.0f);
  player.play("neighbour_walk");
  frames(3);
  // This is the identity rotation: glm's constructor takes w first, unlike the clip files, which
  // put it last. Any difference shows that the walk moves the leg.
  EXPECT_NE(neighbour.find_child("LegL")->transform().local_rotation, glm::quat(1, 0, 0, 0));
  player.cross_fade("neighbour_kick", 0.2f);
  // 2 s after the fade begins the kick must be over, so the clip may not loop or run longer than
  // that.
  frames(1 + 16);
  EXPECT_FALSE(player.is_playing("neighbour_kick"));
}

TEST_F(AnimationContentTest, HouseCardsSlideInAndOutWithinTheCarouselsHoldOff) {
  struct Case {
    const char* state;
    float start_x;
    float end_x;
  };
  // A bare object is enough, because the card clips animate the carrying object itself.
  Object& card = rig("Card", {});
  auto& animator = card.add_component<Animator>();
  animator.controller = library->get<AnimatorController>("house_card");
  // Nothing has been played yet, so this checks the controller's starting state, which must leave
  // the position alone.
  frames(2);
  EXPECT_EQ(animator.current_state_name(), "Parked");
  EXPECT_FLOAT_EQ(card.transform().local_position.x, 0.0f) << "a parked card stays where it was put";
  // Each slide moves in the direction its button names: Right brings a card in from the left.
  for (const Case c : {Case{"LevelAnimationRight", -2000, 0}, Case{"LevelAnimationRightMost", 0, 2000},
                       Case{"LevelAnimationLeft", 2000, 0}, Case{"LevelAnimationLeftMost", 0, -2000}}) {
    SCOPED_TRACE(c.state);
    animator.play(c.state);
    // The first frame shows time 0, so the card must jump to the slide's start wherever the
    // previous case left it; the same card is used for all four.
    frames(1);
    EXPECT_NEAR(card.transform().local_position.x, c.start_x, 1e-3f);
    EXPECT_LE(animator.current_state_length(), 0.3f) << "done before the carousel takes the next touch";
    // 0.3 s is 2.4 steps, rounded up to 3. The time 0 frame has already run, so the extra one is a
    // fourth step: at 0.5 s the card must still be resting at its end.
    frames(1 + static_cast<int>(std::ceil(0.3f / kDt)));
    EXPECT_NEAR(card.transform().local_position.x, c.end_x, 1e-3f);
  }
}

TEST_F(AnimationContentTest, ALostEnergyBarShrinksAwayAndEndsAtRest) {
  Object& bar = rig("Bar", {});
  auto& animator = bar.add_component<Animator>();
  animator.controller = library->get<AnimatorController>("energy_bar");
  // The shrinking starts by itself from the controller's starting state. 0.9 s is 7.2 steps, cut
  // to 7, so the scale is checked at 0.875 s.
  frames(1 + static_cast<int>(0.9f / kDt));
  EXPECT_LT(bar.transform().local_scale.x, 0.05f) << "gone by the time the gate hides it";
  // Three more steps bring the total to 1.25 s, by which time the scale must be back at exactly 1.
  frames(1 + static_cast<int>(0.3f / kDt));
  EXPECT_FLOAT_EQ(bar.transform().local_scale.x, 1.0f) << "a bar shown again is whole";
}

}  // namespace
}  // namespace hb
