// The mission panels: the heading, the typewriter's n + 1 steps on real time, its click only
// with sound on, the skip, the empty message, whole characters of a UTF-8 message, and the
// city panel's choice of message by level (and its report of a missing one).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "house/outcomes/level_instruction.h"
#include "house/outcomes/mission_objective.h"
#include "house/outcomes/typewriter.h"
#include "state/common_info.h"
#include "state/keys.h"
#include "tests/platform/test_world.h"
#include "platform/core/world_driver.h"

namespace hb::test::hud {
namespace {

// An eighth is exact in binary, so four frames add up to exactly kSpeed and each typing step falls
// on a known frame.
constexpr float kDt = 0.125f;
constexpr float kSpeed = 0.5f;  // four frames per character

// Shared by the house panel and the city panel, whose fields used here match but for Char_array:
// one message in the first, a list in the second. Tests fill it before open.
template <class Panel>
class PanelTest : public ::testing::Test {
 protected:
  PanelTest() {
    // A house scene of build index 3 around the panel.
    world.request_scene_load(SceneInfo{3, "House03"}, [](World&) { return true; });
    WorldDriver(world).flush_scene_load();
    panel_object = &world.create_object("Objective");
    // Inactive until open, so a test can set the message, the sound preference or the loaded level
    // before the panel starts.
    panel_object->set_active(false);
    first = &panel_object->add_component<AudioSource>();
    second = &panel_object->add_component<AudioSource>();
    auto clip = std::make_shared<AudioClip>();
    clip->name = "sounds/typewriter";
    clip->length = 1000;  // every click stays in the voice list, to be counted
    first->clip = second->clip = clip;
    panel = &panel_object->add_component<Panel>();
    panel->text_tobeDisplayed = &world.create_object("Message").add_component<ui::Text>();
    panel->day_num = &world.create_object("Day").add_component<ui::Text>();
    panel->speed = kSpeed;
    // Tells a label not yet touched from the empty text that the first step shows.
    panel->text_tobeDisplayed->text = "(placeholder)";
  }

  void open() {
    panel_object->set_active(true);
    tw.frames(1, kDt);  // the panel starts
  }

  // Runs until the next typing step and returns the text it shows.
  std::string step() {
    // Four frames, one typing step. It lines up because open has already run the frame in which
    // the panel starts waiting.
    tw.seconds(kSpeed, kDt);
    return panel->text_tobeDisplayed->text;
  }

  // The texts the next n steps show.
  std::vector<std::string> steps(int n) {
    std::vector<std::string> texts;
    for (int i = 0; i < n; ++i) texts.push_back(step());
    return texts;
  }

  static int clicks(const AudioSource& source) { return static_cast<int>(source.voices().size()); }

  TestWorld tw;
  // Bound to tw.world, so tw has to be declared before it.
  World& world = tw.world;
  Object* panel_object = nullptr;
  AudioSource* first = nullptr;
  AudioSource* second = nullptr;
  Panel* panel = nullptr;
};

using HousePanel = PanelTest<Mission_objective>;
using CityPanel = PanelTest<LevelInstruction>;

TEST_F(HousePanel, TypesAMessageOfNCharactersInNPlusOneSteps) {
  panel->Char_array = "Rob";
  open();
  EXPECT_EQ(panel->day_num->text, "Day # 3");
  EXPECT_EQ(panel->Typewritersound_source.get(), second) << "the panel's second source clicks";
  EXPECT_EQ(panel->text_tobeDisplayed->text, "(placeholder)") << "the first step waits its time";
  // The first step shows none of the characters and still clicks, so three letters take four steps
  // and four clicks.
  EXPECT_EQ(steps(4), (std::vector<std::string>{"", "R", "Ro", "Rob"}));
  EXPECT_EQ(clicks(*second), 4);
  EXPECT_EQ(clicks(*first), 0);
  steps(5);
  EXPECT_EQ(panel->text_tobeDisplayed->text, "Rob");
  EXPECT_EQ(clicks(*second), 4) << "afterwards the sequence only waits";
}

TEST_F(HousePanel, KeepsTypingWhileTheGameIsPaused) {
  panel->Char_array = "ab";
  open();
  world.set_time_scale(0);
  EXPECT_EQ(steps(3), (std::vector<std::string>{"", "a", "ab"}));
}

TEST_F(HousePanel, SkipShowsTheWholeMessageAtTheNextStep) {
  panel->Char_array = "Take the jewels";
  open();
  EXPECT_EQ(steps(2), (std::vector<std::string>{"", "T"}));
  panel->Skip();
  EXPECT_EQ(panel->text_tobeDisplayed->text, "T") << "the skip waits for the next step";
  EXPECT_EQ(step(), "Take the jewels");
  EXPECT_EQ(clicks(*second), 3) << "the whole text clicks once";
  steps(3);
  EXPECT_EQ(clicks(*second), 3);
}

TEST_F(HousePanel, SkipBeforeTheFirstStepShowsTheWholeMessageFirst) {
  panel->Char_array = "Open the safe";
  open();
  panel->Skip();
  EXPECT_EQ(step(), "Open the safe");
  steps(2);
  EXPECT_EQ(clicks(*second), 1);
}

TEST_F(HousePanel, AnEmptyMessageShowsEmptyAndClicksOnce) {
  panel->Char_array = "";
  open();
  EXPECT_EQ(step(), "");
  steps(3);
  EXPECT_EQ(clicks(*second), 1);
}

TEST_F(HousePanel, WithSoundOffTheTextIsTypedSilently) {
  tw.prefs.set_int(keys::kSFX, 1);
  panel->Char_array = "Hi";
  open();
  EXPECT_EQ(steps(3), (std::vector<std::string>{"", "H", "Hi"}));
  EXPECT_EQ(clicks(*second), 0);
}

TEST_F(HousePanel, TypesWholeCharactersOfAUtf8Message) {
  // The literal is split because the letter a is a hex digit and would be read as part of the
  // escape before it. The message has four bytes but three characters, so it takes four steps, not
  // five.
  panel->Char_array = "d\xC3\xAD" "a";  // "día"
  open();
  EXPECT_EQ(steps(4), (std::vector<std::string>{"", "d", "d\xC3\xAD", "d\xC3\xAD" "a"}));
  panel->Skip();
  EXPECT_EQ(panel->character_index, 3);
}

TEST_F(HousePanel, APanelWithOneSourceTypesSilently) {
  panel_object->set_active(true);
  // Takes the fixture's components with it: panel, first and second must not be used after this,
  // and the test goes on with lone.
  WorldDriver(world).destroy_immediate(*panel_object);  // start over with a single source
  panel_object = &world.create_object("Objective");
  panel_object->add_component<AudioSource>();
  auto& lone = panel_object->add_component<Mission_objective>();
  lone.Char_array = "Go";
  lone.speed = kSpeed;
  tw.frames(1, kDt);
  EXPECT_FALSE(lone.Typewritersound_source);
  tw.seconds(1.5, kDt);  // no text to show it on and no click: nothing breaks
  // The 1.5 s are three steps, and two characters need 2 + 1, so the index ends one past the
  // length.
  EXPECT_EQ(lone.character_index, 3);
}

TEST_F(CityPanel, TypesTheLoadedLevelsMessageWithTheFirstSource) {
  // A static, so it outlives the world: it is set before the panel starts and put back to 0 at the
  // end for the tests that follow. It indexes the list from 0, so 2 picks the third message.
  CommonInfo::LOADED_LEVEL = 2;
  panel->Char_array = {"Snatch the purse", "Steal the dog", "Take the case"};
  open();
  EXPECT_EQ(panel->levelIndex, 2);
  EXPECT_EQ(panel->day_num->text, "Day # 2");
  EXPECT_EQ(panel->Typewritersound_source.get(), first);
  EXPECT_EQ(steps(3), (std::vector<std::string>{"", "T", "Ta"}));
  panel->Skip();
  EXPECT_EQ(step(), "Take the case");
  EXPECT_EQ(clicks(*first), 4);
  CommonInfo::LOADED_LEVEL = 0;
}

TEST_F(CityPanel, AMissingMessageTypesNothingAndGoesOn) {
  // Index 5 in a list of one: the panel treats it as an empty message, with its single step and
  // single click.
  CommonInfo::LOADED_LEVEL = 5;
  panel->Char_array = {"Snatch the purse"};
  open();
  EXPECT_EQ(panel->day_num->text, "Day # 5");
  EXPECT_EQ(step(), "");
  steps(2);
  EXPECT_EQ(panel->text_tobeDisplayed->text, "");
  EXPECT_EQ(clicks(*first), 1);
  CommonInfo::LOADED_LEVEL = 0;
}

TEST(Typewriter, CountsAndCutsWholeCharacters) {
  EXPECT_EQ(utf8_length(""), 0);
  EXPECT_EQ(utf8_length("abc"), 3);
  // Split because 5 is a hex digit too. Three bytes for the sign and one for the digit make two
  // characters.
  EXPECT_EQ(utf8_length("\xE2\x82\xAC" "5"), 2);  // "€5"
  EXPECT_EQ(utf8_prefix("\xE2\x82\xAC" "5", 1), "\xE2\x82\xAC");
  EXPECT_EQ(utf8_prefix("abc", 0), "");
  // A count past the end gives the whole text, and a negative one gives none.
  EXPECT_EQ(utf8_prefix("abc", 9), "abc");
  EXPECT_EQ(utf8_prefix("abc", -1), "");
}

}  // namespace
}  // namespace hb::test::hud
