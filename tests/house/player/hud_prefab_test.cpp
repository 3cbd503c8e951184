// The HUD prefabs as a house places them: they pass the scene checker, and in a scene with the
// player prefab their buttons reach the player's controller through "/Player" (pick before
// its animation), the joystick drives the player, and the objective, pause and resume buttons
// do what the HUD's operations do.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "app/engine.h"
#include "house/outcomes/mission_objective.h"
#include "house/player/game_controller.h"
#include "house/player/gameplay_ui_controller.h"
#include "platform/physics/character_mover.h"
#include "platform/packages/joystick.h"
#include "platform/scene/scene_check.h"
#include "platform/scene/scene_manager.h"
#include "platform/core/transform.h"
#include "platform/input/key_shortcut.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "state/game_manager.h"
#include "state/keys.h"
#include "tests/platform/temp_dir.h"
#include "hb_build_paths.h"

namespace hb::test::hud {
namespace {

// Tests the real HUD prefabs in two ways. The scene checker runs over the whole content folder and
// its problems are filtered down to these prefabs. Then a fixture writes a small house to a
// temporary folder, loads it into a full engine, runs two frames, and lets each test click buttons
// or turn the player and read the result. Parts are looked up by their path under the HUD, so
// renaming or moving a child in a prefab breaks the tests that name it. GameManager::gameStart is
// static and shared by them, so the fixture clears it around each test.
bool names_one_of_ours(const std::string& problem) {
  for (const char* file : {"prefabs/hud.json", "prefabs/objective_panel.json", "prefabs/instruction_panel.json"}) {
    // A problem is plain text, so it is matched by the prefab's path appearing anywhere in it.
    if (problem.find(file) != std::string::npos) return true;
  }
  return false;
}

TEST(HudPrefabs, PassTheSceneChecker) {
  // The component types are registered before the check, because the prefabs name their components
  // by type. The callback then gives the checker's world asset loaders over the same content
  // folder.
  app::register_all_types();
  const SceneCheckReport report = check_scene_content(HB_CONTENT_DIR, [](World& world) {
    app::install_asset_loaders(world, HB_CONTENT_DIR);
  });
  // Being on the checked list is tested separately, since a prefab that was skipped would also
  // yield no problems. Only the file name is compared, so the folder part of the path does not
  // matter.
  for (const char* file : {"hud.json", "objective_panel.json", "instruction_panel.json"}) {
    EXPECT_TRUE(std::any_of(report.checked.begin(), report.checked.end(),
                            [&](const std::filesystem::path& p) { return p.filename() == file; }))
        << file << " was not checked";
  }
  // Problems in other content are passed over here, so this test fails only for the three HUD
  // prefabs.
  for (const std::string& problem : report.problems) EXPECT_FALSE(names_one_of_ours(problem)) << problem;
}

class HudInAHouse : public ::testing::Test {
 protected:
  void SetUp() override {
    // An earlier test may have left play started, and the tests below read this flag as the effect
    // of their own clicks.
    GameManager::gameStart = false;
    // The player's references to the HUD, as a house sets them.
    write_bytes(dir / "house.json", R"({
      "scene": "House03",
      "objects": [
        { "name": "GameManager", "components": [ { "type": "GameManager" } ] },
        { "name": "Floor", "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider", "fields": { "size": [20, 1, 20] } } ] },
        { "prefab": "player", "overrides": { "": { "Game_controller": {
            "aGamePlay_UiController": "HUD", "Gui_Controls": "HUD",
            "Pick_button": "HUD/GameplayPanel/Controls/Context/PickButton",
            "drop_button": "HUD/GameplayPanel/Controls/Context/DropButton",
            "open_button": "HUD/GameplayPanel/Controls/Context/OpenButton",
            "open_mainGateButton": "HUD/GameplayPanel/Controls/Context/OpenMainGateButton",
            "Peek_nutton": "HUD/GameplayPanel/Controls/Context/PeekButton",
            "Eat_Button": "HUD/GameplayPanel/Controls/Context/EatButton",
            "Pick_Key": "HUD/GameplayPanel/Controls/Context/PickKeyButton",
            "Open_Case": "HUD/GameplayPanel/Controls/Context/OpenCaseButton",
            "Pick_banana": "HUD/GameplayPanel/Controls/Context/BananaButton",
            "Pick_Explosive": "HUD/GameplayPanel/Controls/Context/ExplosiveButton",
            "Pick_rope": "HUD/GameplayPanel/Controls/Context/RopeButton",
            "Drop_Rope": "HUD/GameplayPanel/Controls/Context/DropRopeButton",
            "openDoorBtn": "HUD/GameplayPanel/Controls/Context/OpenDoorButton",
            "openLiftBtn": "HUD/GameplayPanel/Controls/Context/OpenLiftButton",
            "upperOpenLiftBtn": "HUD/GameplayPanel/Controls/Context/UpperOpenLiftButton",
            "closeLiftBtn": "HUD/GameplayPanel/Controls/Context/CloseLiftButton",
            "pick_lock": "HUD/GameplayPanel/Controls/Context/PickLockButton",
            "pick_lock_child": "HUD/GameplayPanel/Controls/Context/PickLockButton/Lock",
            "night_vision_btn": "HUD/GameplayPanel/Controls/Context/NightVisionButton",
            "night_vision_child": "HUD/GameplayPanel/Controls/Context/NightVisionButton/Lock",
            "switch_weapons_btn": "HUD/GameplayPanel/Controls/SwitchWeaponsButton",
            "switch_weapons_child_sprite": "HUD/GameplayPanel/Controls/SwitchWeaponsButton/Icon",
            "runBtnBtn": "HUD/GameplayPanel/Controls/RunToggle"
          } } } },
        { "prefab": "valuable", "name": "Watch", "position": [0, 1.6, 2],
          "overrides": { "": { "RigidBody": { "is_kinematic": true }, "CollectableScript": { "priceReward": 250 } } } },
        { "prefab": "hud" }
      ] })");
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // the problem list after a successful load.
    ASSERT_TRUE(scenes().load_file(dir / "house.json")) << scenes().last_problems().front();
    // Two frames are enough for the objects to start and for the player's line of sight to reach
    // the watch. The watch is kinematic, so it stays at height 1.6 and does not fall before a test
    // looks at it.
    engine.frames(2);
    hud = engine.world().find_first<GamePlay_UiController>();
    // A fatal failure in SetUp makes the framework skip the test body, so the tests can use hud
    // without checking it again.
    ASSERT_NE(hud, nullptr);
  }
  void TearDown() override { GameManager::gameStart = false; }

  SceneManager& scenes() { return *engine.world().service<SceneManager>(); }
  // Looks up a part by a path relative to the HUD object, with slashes between the levels. The
  // function returns a reference, which rules out ASSERT, so a wrong path is reported through
  // EXPECT together with its text.
  Object& hud_part(const char* path) {
    Object* part = hud->object().find_child(path);
    EXPECT_NE(part, nullptr) << path;
    return *part;
  }
  // The path must name an object that carries a Button, as the component is used without a check.
  ui::Button& button(const char* path) { return *hud_part(path).get_component<ui::Button>(); }

  TempDir dir;
  // Declared after the folder, so the engine is destroyed before the folder its house came from.
  // The hud pointer refers into the engine's world and owns nothing.
  app::Engine engine{app::EngineOptions{}};
  GamePlay_UiController* hud = nullptr;
};

TEST_F(HudInAHouse, ThePickButtonTakesBeforeItAnimates) {
  auto* player = engine.world().find_first<Game_controller>();
  ASSERT_NE(player, nullptr);
  const auto& calls = button("GameplayPanel/Controls/Context/PickButton").on_click;
  // The count is asserted first because the next lines index into the list. The order in the list
  // is the rule under test: the take comes at index 0 and the hands' animation at index 1.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].op->name, "OnclickPick");
  EXPECT_EQ(calls[1].op->name, "Pick");
  // Both calls must have resolved to the controller of the player in this scene, which the HUD
  // prefab can reach only by path, as the player comes from another prefab.
  for (const BoundCall& call : calls) EXPECT_EQ(call.target.get(), player);
}

// The player's line of sight finds the valuable: the HUD shows the pick button and the price.
TEST_F(HudInAHouse, LookingAtAValuableShowsItsPrice) {
  Object& pick = hud_part("GameplayPanel/Controls/Context/PickButton");
  Object& label = hud_part("GameplayPanel/Controls/PriceLabel");
  // No step is needed here, because the two frames of SetUp have already put the watch in sight.
  EXPECT_TRUE(pick.active_self());
  EXPECT_TRUE(label.active_self());
  // The label joins the price and the object's name with a line holding a single space between
  // them. The 250 comes from the priceReward override and "Watch" from the name given in the house
  // file.
  EXPECT_EQ(label.get_component<ui::Text>()->text, "250\n \n Watch");

  // The watch lies at z 2 in front of the player, so half a turn about the vertical axis puts it
  // behind. The frames that follow let the sight check run again and hide both parts.
  engine.world().find_object("Player")->transform().set_rotation(euler_degrees_to_quat({0, 180, 0}));
  engine.frames(2);
  EXPECT_FALSE(pick.active_self());
  EXPECT_FALSE(label.active_self()) << "looking away hides the price";
}

TEST_F(HudInAHouse, TheJoystickDrivesThePlayerAndReportsItsMoves) {
  auto& stick = *hud_part("GameplayPanel/Controls/Joystick").get_component<Joystick>();
  EXPECT_EQ(stick.character.get(), engine.world().find_object("Player")->get_component<CharacterMover>());
  // The size is asserted before the first entry is read. It also proves that one push of the stick
  // reports one call, so the movement does not start twice.
  ASSERT_EQ(stick.on_move.size(), 1u);
  EXPECT_EQ(stick.on_move[0].op->name, "Run");
  ASSERT_EQ(stick.on_move_end.size(), 1u);
  EXPECT_EQ(stick.on_move_end[0].op->name, "Idle");
  // The HUD's own reference must be this very stick, or changes made through the HUD would reach a
  // different one.
  EXPECT_EQ(hud->Joistick.get(), &stick);
}

TEST_F(HudInAHouse, PlayPauseAndResumeWorkFromTheButtons) {
  Object& controls = hud_part("GameplayPanel/Controls");
  Object& objective = hud_part("ObjectivePanel");
  EXPECT_FALSE(controls.active_self()) << "the controls wait for the objective to close";
  EXPECT_EQ(hud->M_objectiveScript->day_num->text, "Day # 3");

  // The click runs its bound calls at once, so the results are read without stepping a frame.
  button("ObjectivePanel/PlayButton").click();
  EXPECT_FALSE(objective.active_self());
  EXPECT_TRUE(controls.active_self());
  EXPECT_TRUE(GameManager::gameStart);
  EXPECT_TRUE(hud->gameplay_music->is_playing()) << "play starts the music while music is on";

  engine.frames(1);
  button("GameplayPanel/Controls/PauseButton").click();
  // A time scale of 0 stops game time, while gameStart is cleared as a separate flag. Resume has
  // to undo both, which is why each is checked again below.
  EXPECT_EQ(engine.world().time().time_scale, 0.0f);
  EXPECT_TRUE(hud_part("PausePanel").active_self());
  EXPECT_EQ(engine.prefs().get_int(keys::kPauseAdCallDB), 1);
  EXPECT_FALSE(GameManager::gameStart);

  button("PausePanel/ResumeButton").click();
  EXPECT_EQ(engine.world().time().time_scale, 1.0f);
  EXPECT_TRUE(GameManager::gameStart);
  EXPECT_FALSE(hud_part("PausePanel").active_self());
}

TEST_F(HudInAHouse, TheSecondObjectiveAndTheInstructionsOpenAndClose) {
  button("ObjectivePanel/PlayButton").click();
  button("GameplayPanel/Controls/ObjectiveButton").click();
  EXPECT_TRUE(hud_part("ObjectiveAgainPanel").active_self());
  // Reopening the objective also halts play, and its play button must set the flag again, or the
  // house would stay stopped behind a closed panel.
  EXPECT_FALSE(GameManager::gameStart);
  button("ObjectiveAgainPanel/PlayButton").click();
  EXPECT_FALSE(hud_part("ObjectiveAgainPanel").active_self());
  EXPECT_TRUE(GameManager::gameStart);

  button("GameplayPanel/Controls/InstructionButton").click();
  EXPECT_TRUE(hud_part("InstructionPanel").active_self());
  button("InstructionPanel/CloseButton").click();
  EXPECT_FALSE(hud_part("InstructionPanel").active_self());
}

}  // namespace
}  // namespace hb::test::hud

namespace hb::test::hud {
namespace {

// E/Space (and the pad's A) press whichever context action is on screen, as a tap would.
TEST_F(HudInAHouse, TheActKeyPressesTheVisibleContextButtonWhicheverItIs) {
  // The controls are hidden until the objective closes, and the context buttons sit beneath them,
  // so none could be found as a target before this click.
  button("ObjectivePanel/PlayButton").click();
  engine.world().find_object("Player")->transform().set_rotation(euler_degrees_to_quat({0, 180, 0}));
  engine.frames(2);  // looking away: the probe shows no button of its own
  Object& context = hud_part("GameplayPanel/Controls/Context");
  // This is the starting point for the loop: with the watch out of sight there is no context
  // button to press, so later targets come from the loop's own switching.
  ASSERT_EQ(shortcut_target(engine.world(), ShortcutAction::context), nullptr);
  for (Object* shown : context.children()) {
    // Night vision is a tool's switch, not an action on what is in sight.
    if (!shown->get_component<ui::Button>() || shown->name() == "NightVisionButton") continue;
    // Exactly one child is left on, so the target can only be that one. No frame runs inside the
    // loop, which keeps the player's sight check from switching the buttons back.
    for (Object* other : context.children()) other->set_active(other == shown);
    // A locked tool's button (the pick lock, not owned here) takes no press, from a key either.
    Object* expected = shown->get_component<ui::Button>()->interactable ? shown : nullptr;
    // A button that is shown but not interactable must give no target at all, so the expected
    // value is null for it.
    EXPECT_EQ(shortcut_target(engine.world(), ShortcutAction::context), expected) << shown->name();
  }
  // And the press acts: the lift's call button opens the lift (and hides itself).
  for (Object* other : context.children()) other->set_active(other->name() == "OpenLiftButton");
  // The return value says that a target was found and pressed. The hidden button on the next line
  // then proves that its bound call really ran.
  EXPECT_TRUE(press_shortcut(engine.world(), ShortcutAction::context));
  EXPECT_FALSE(hud_part("GameplayPanel/Controls/Context/OpenLiftButton").active_self());
}

}  // namespace
}  // namespace hb::test::hud
