// GameManager: the in-play flag, the stored instance going stale with its scene, and the two
// shared sounds: the click honours "SFX" at the moment it plays, the weapon switch leaves
// that test to its caller.
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/core/registry.h"
#include "state/game_manager.h"
#include "state/keys.h"
#include "state/register_types.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

// Drives a GameManager wired to one click source and judges its sounds by the voices that source
// holds, comparing clips by pointer. The fixture builds the world, the source and the manager anew
// for each test, while GameManager::gameStart and GameManager::Instance are static and outlive
// them. The SFX setting is changed through the world's prefs between calls, which shows when the
// manager reads it. The last test makes the same calls by name through the type registry.
std::shared_ptr<const AudioClip> make_clip(const char* name) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  clip->length = 0.25f;
  return clip;
}

class GameManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag is static, so a value left by an earlier test would leak into this one; TearDown
    // lowers it again for whatever runs next in the process.
    GameManager::gameStart = false;
    source.clip = click;
    manager.BtnClickedSound = &source;
    manager.weaponSwitchClip = weapon;
  }
  void TearDown() override { GameManager::gameStart = false; }

  // The clips of the one-shots the click source has started, oldest first.
  std::vector<const AudioClip*> one_shots() const {
    std::vector<const AudioClip*> clips;
    for (const AudioSource::Voice& v : source.voices()) {
      // The main voice is the source's own playback and is left out, so a click played by
      // restarting the source would not be counted. The raw pointers stay valid because the
      // fixture owns both clips.
      if (!v.main) clips.push_back(v.clip.get());
    }
    return clips;
  }

  // Must stay the first member: members are initialised in declaration order, and the two
  // references below are bound to components created in this world.
  test::TestWorld tw;
  std::shared_ptr<const AudioClip> click = make_clip("sounds/click");
  std::shared_ptr<const AudioClip> weapon = make_clip("sounds/weapon_switch");
  AudioSource& source = tw.world.create_object("ClickSound").add_component<AudioSource>();
  GameManager& manager = tw.world.create_object("GameManager").add_component<GameManager>();
};

TEST_F(GameManagerTest, StoresItselfWhenCreatedAndGoesStaleWithItsObject) {
  EXPECT_EQ(GameManager::Instance.get(), &manager);
  manager.Game_Start();

  tw.world.destroy(manager.object());
  // The destroyed object is given a frame to go away before the handle is checked. From here on
  // the fixture's manager reference dangles and must not be used; TearDown touches only the static
  // flag.
  tw.frames(1);
  EXPECT_FALSE(GameManager::Instance) << "must read null, not point at the destroyed component";
  EXPECT_TRUE(GameManager::gameStart) << "the flag is process-wide and outlives the component";

  auto& next = tw.world.create_object("GameManager").add_component<GameManager>();
  EXPECT_EQ(GameManager::Instance.get(), &next);
}

TEST_F(GameManagerTest, GameStartRaisesAndLowersTheInPlayFlag) {
  manager.Game_Start();
  EXPECT_TRUE(GameManager::gameStart);
  // The repeated calls show that the flag is set, not toggled.
  manager.Game_Start();
  EXPECT_TRUE(GameManager::gameStart);
  manager.Game_Start_False();
  EXPECT_FALSE(GameManager::gameStart);
  manager.Game_Start_False();
  EXPECT_FALSE(GameManager::gameStart);
}

TEST_F(GameManagerTest, ClickPlaysOnlyWhileSfxReadsZero) {
  struct Case {
    std::optional<int> sfx;  // nullopt: never set (a fresh install)
    bool plays;
  };
  // 2 is tried as well as 1 to show that the click is allowed by zero or an unset key, not merely
  // refused by 1.
  for (const Case c : {Case{std::nullopt, true}, Case{0, true}, Case{1, false}, Case{2, false}}) {
    // Drops the voices of the previous round; otherwise the click from the unset case would still
    // be counted when 0 is tried.
    source.stop();
    tw.prefs.delete_all();
    if (c.sfx) tw.prefs.set_int(keys::kSFX, *c.sfx);
    manager.btnClickedSound();
    // The -1 in the message only labels the unset case and is never stored.
    EXPECT_EQ(one_shots(), c.plays ? std::vector<const AudioClip*>{click.get()} : std::vector<const AudioClip*>{})
        << "SFX " << c.sfx.value_or(-1);
  }
}

TEST_F(GameManagerTest, ChangingSfxTakesEffectOnTheNextClick) {
  tw.prefs.set_int(keys::kSFX, 1);
  manager.btnClickedSound();
  EXPECT_TRUE(one_shots().empty());

  tw.prefs.set_int(keys::kSFX, 0);  // the menu's sound button, same components still alive
  manager.btnClickedSound();
  EXPECT_EQ(one_shots().size(), 1u);

  tw.prefs.set_int(keys::kSFX, 1);
  manager.btnClickedSound();
  // Still one: the muted click adds no voice and leaves the earlier one alone.
  EXPECT_EQ(one_shots().size(), 1u);
}

TEST_F(GameManagerTest, QuickClicksOverlapInsteadOfRestartingTheSource) {
  manager.btnClickedSound();
  tw.frames(3);  // well inside the clip
  manager.btnClickedSound();
  // Two entries with the same clip mean that the second click started a voice of its own while the
  // first was still sounding.
  EXPECT_EQ(one_shots(), (std::vector<const AudioClip*>{click.get(), click.get()}));
  EXPECT_FALSE(source.is_playing()) << "the source's own clip was not started as its main voice";
}

TEST_F(GameManagerTest, WeaponSwitchPlaysThroughTheClickSourceWhateverSfxHolds) {
  // The value that silences the click in the tests above, so a weapon sound here proves that the
  // setting is not consulted.
  tw.prefs.set_int(keys::kSFX, 1);
  manager.weaponswitchSound();
  EXPECT_EQ(one_shots(), (std::vector<const AudioClip*>{weapon.get()}));
}

TEST_F(GameManagerTest, AMissingOrDestroyedClickSourceIsSilentlySkipped) {
  tw.world.destroy(source.object());
  tw.frames(1);
  // The field reads null once its object is gone, and both calls below must cope with that.
  EXPECT_FALSE(manager.BtnClickedSound);
  manager.btnClickedSound();
  manager.weaponswitchSound();

  manager.weaponSwitchClip = nullptr;
  auto& other = tw.world.create_object("Other").add_component<AudioSource>();
  // The second case: the source is alive, but neither its own clip nor the manager's weapon clip
  // is set, so no voice may start.
  manager.BtnClickedSound = &other;  // configured, but without clips
  manager.btnClickedSound();
  manager.weaponswitchSound();
  EXPECT_TRUE(other.voices().empty());
}

// Buttons and the objective panels reach these operations by name through the registry.
TEST_F(GameManagerTest, RegisteredOperationsAndFieldsAreTheOnesScenesName) {
  Registry registry;
  register_state_types(registry);
  register_state_types(registry);  // a second call must not throw

  const TypeInfo* type = registry.find("GameManager");
  ASSERT_NE(type, nullptr);
  EXPECT_NE(type->field("BtnClickedSound"), nullptr);
  EXPECT_NE(type->field("weaponSwitchClip"), nullptr);
  type->op("Game_Start")->call(manager, {});
  EXPECT_TRUE(GameManager::gameStart);
  type->op("Game_Start_False")->call(manager, {});
  EXPECT_FALSE(GameManager::gameStart);
  type->op("btnClickedSound")->call(manager, {});
  type->op("weaponswitchSound")->call(manager, {});
  // The two sounds have different clips, so their order shows that each name is bound to its own
  // method. The click is heard because SFX was never set in this world.
  EXPECT_EQ(one_shots(), (std::vector<const AudioClip*>{click.get(), weapon.get()}));

  const TypeInfo* sound = registry.find("Sound_controller");
  ASSERT_NE(sound, nullptr);
  EXPECT_NE(sound->field("StopallSounds"), nullptr);
  const TypeInfo* holder = registry.find("TemplateHolder");
  ASSERT_NE(holder, nullptr);
  EXPECT_NE(holder->field("cashPref"), nullptr);
}

}  // namespace
}  // namespace hb
