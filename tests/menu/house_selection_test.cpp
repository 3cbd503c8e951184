// The house selection on the shipped menu scene: what the carousel shows for the houses
// robbed so far (none, three, all fifteen), the cards reappearing, the left and right moves
// and their hold-off, the robbed pictures and play buttons, the tool check of each play
// button, the shop hint, back, and the energy offer when no bar is left.
#include <gtest/gtest.h>

#include "menu/animation_checker.h"
#include "menu/house_selection.h"
#include "rewards/energy_bars.h"
#include "tests/menu/menu_fixture.h"

namespace hb {
namespace {

using test::MenuScene;
using State = AnimationChecker::State;

const std::string kPanel = "Menu/HouseSelection";

// Card indices here count from 0 while the scene's objects count from 1, so card(3) is
// Menu/HouseSelection/Cards/Card4, the card of house 4.
std::string card(int i) { return kPanel + "/Cards/Card" + std::to_string(i + 1); }

struct Selection : MenuScene {
  HouseSelection* panel = nullptr;

  // Opens the menu with this many houses robbed and shows the panel, as the HOUSES button does.
  explicit Selection(int robbed, int energy = 5) {
    // The preferences below are all written before open(), so the menu and the panel start from
    // them. Tests that need a tool or the sound setting write those keys afterwards, on the open
    // panel.
    returning_player();
    prefs().set_int("RobbedHouses", robbed);
    // One above the robbed count: three houses robbed gives CompletedLevel 4.
    prefs().set_int("CompletedLevel", robbed + 1);
    prefs().set_int("FirstTimeEnergy", 1);
    prefs().set_int("CurrentEnergy", energy);
    MenuController& menu = open();
    menu.Show_A_Screen_OnAnother("HouseSelection");
    // Kept so that tests can call Left(), Right(), back() and CheckEquipment() directly, without
    // going through the buttons.
    panel = &get<HouseSelection>(kPanel + "/Carousel");
  }

  // The recorded state and the animation being played are read from two different components, so
  // the move table can check that both change together.
  State state(int i) { return get<AnimationChecker>(card(i)).state; }
  std::string animation(int i) { return get<Animator>(card(i)).current_state_name(); }
  // Local to the card's parent: 0 is the centre, and 1500 or more counts as off-screen on the
  // right.
  float x(int i) { return at(card(i)).transform().local_position.x; }
  // This and the two helpers below read the object's own switch, so the answer does not depend on
  // whether a parent is hidden.
  bool robbed_shown(int i) { return at(card(i) + "/Robbed").active_self(); }
  bool lock_shown(int i) { return at(card(i) + "/Lock").active_self(); }
  bool play_shown(int i) { return at(card(i) + "/Play").active_self(); }
  void settle() { seconds(0.6); }  // past the hold-off and the robbed pictures' step
};

TEST(HouseSelectionOpening, WithNothingRobbedOnlyHouseOneIsOnScreenAndPlayable) {
  Selection s(0);
  s.seconds(1);
  // level_num() is the 0-based index of the centred card, so 0 means house 1.
  EXPECT_EQ(s.panel->level_num(), 0);
  EXPECT_EQ(s.state(0), State::rightState);
  EXPECT_NEAR(s.x(0), 0, 1e-3) << "centred";
  for (int i = 1; i < 15; ++i) {
    EXPECT_GE(s.x(i), 1500) << "card " << i << " waits off-screen";
    EXPECT_TRUE(s.lock_shown(i)) << i;
    EXPECT_FALSE(s.at(card(i) + "/Title").active_self()) << "a locked card hides its details";
    // A locked card's own picture is switched off too, which is why its Lock cover alone has to
    // hide whatever lies beneath it.
    EXPECT_FALSE(s.get<ui::Image>(card(i)).enabled());
  }
  EXPECT_FALSE(s.lock_shown(0));
  EXPECT_TRUE(s.play_shown(0));
  // There is nothing before card 0, but Right stays usable because locked cards can be visited
  // too.
  EXPECT_FALSE(s.interactable(kPanel + "/Left"));
  EXPECT_TRUE(s.interactable(kPanel + "/Right"));
  EXPECT_FALSE(s.shown(kPanel + "/NewGame"));
  EXPECT_FALSE(s.shown(kPanel + "/GetEnergy"));
}

TEST(HouseSelectionOpening, WithThreeRobbedTheCardsReappearAPartAndHouseFourIsCentred) {
  Selection s(3);
  // The panel was shown at the end of a frame; each card comes 0.4 s after the one before.
  for (int i = 0; i <= 3; ++i) {
    EXPECT_TRUE(s.at(card(i)).active_self()) << "card " << i << " at " << 0.4 * i + 0.05;
    // True for i = 0 and 1 only. Card 3, the one to be centred, is not required to be inactive
    // while it waits; the check below follows its position instead.
    if (i + 1 < 3) {
      EXPECT_FALSE(s.at(card(i + 1)).active_self()) << "card " << i + 1 << " not yet";
    }
    if (i < 3) {
      EXPECT_GE(s.x(3), 1500) << "the centred card comes last";
    }
    s.seconds(0.4);
  }
  // Gives the last card time to finish its slide before its position is compared with 0.
  s.seconds(1);
  EXPECT_EQ(s.panel->level_num(), 3);
  EXPECT_NEAR(s.x(3), 0, 1e-3);
  EXPECT_TRUE(s.play_shown(3));
  EXPECT_FALSE(s.robbed_shown(3));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(s.play_shown(i)) << i;
  EXPECT_TRUE(s.shown(kPanel + "/NewGame"));
  // Index 3 is house 4, the next to play; index 4 is house 5, the first one still locked.
  EXPECT_TRUE(s.lock_shown(4));
  EXPECT_FALSE(s.lock_shown(3));

  s.panel->Left();
  s.settle();
  EXPECT_EQ(s.panel->level_num(), 2);
  EXPECT_NEAR(s.x(2), 0, 1e-3);
  EXPECT_TRUE(s.robbed_shown(2)) << "a robbed house shows its picture";
  EXPECT_FALSE(s.play_shown(2)) << "and cannot be played again";
  EXPECT_FALSE(s.play_shown(3));
  EXPECT_TRUE(s.interactable(kPanel + "/Left"));
}

TEST(HouseSelectionOpening, WithEveryHouseRobbedTheLastCardIsCentredAndEveryCardShowsRobbed) {
  Selection s(15);
  // Fifteen cards at 0.4 s each take 6 s, and one more second lets the last one come to rest.
  s.seconds(15 * 0.4 + 1);
  // The centred index stops at 14: a robbed count of 15 used directly as an index would point past
  // the last card.
  EXPECT_EQ(s.panel->level_num(), 14);
  EXPECT_EQ(s.state(14), State::rightState);
  EXPECT_TRUE(s.robbed_shown(14));
  EXPECT_FALSE(s.interactable(kPanel + "/Right"));
  for (int i = 0; i < 15; ++i) {
    EXPECT_FALSE(s.play_shown(i)) << i;
    EXPECT_FALSE(s.lock_shown(i)) << i;
  }
  // Fourteen moves, from card 14 down to card 0, each given time to show its robbed picture before
  // it is checked.
  for (int i = 13; i >= 0; --i) {
    s.panel->Left();
    s.settle();
    EXPECT_TRUE(s.robbed_shown(i)) << i;
  }
  EXPECT_FALSE(s.interactable(kPanel + "/Left"));
}

// With nothing left to play the panel says so and how to start over, instead of "play the
// next house"; one house short of the end it still asks for the next.
TEST(HouseSelectionOpening, TheHintSaysWhenEveryHouseIsRobbed) {
  struct Case {
    int robbed;
    bool all;
  };
  // 14 and 15 sit on either side of the change; 0 shows that an untouched game gets the ordinary
  // hint.
  for (const Case c : {Case{0, false}, Case{14, false}, Case{15, true}}) {
    Selection s(c.robbed);
    s.engine.frame();
    EXPECT_EQ(s.shown(kPanel + "/AllRobbed"), c.all) << c.robbed;
    EXPECT_EQ(s.shown(kPanel + "/Hint"), !c.all) << c.robbed;
  }
}

// ---------------------------------------------------------------- moving

TEST(HouseSelectionCarousel, EachMoveFollowsTheTableOfTheCentredCardsState) {
  // left is the direction of the move and centred the state forced on the middle card beforehand.
  // The c_ fields are what that card must then play and record, the n_ fields the same for the
  // neighbour that becomes the centred one.
  struct Row {
    bool left;
    State centred;
    const char* c_plays;
    State c_state;
    const char* n_plays;
    State n_state;
  };
  // Both directions are paired with all four states. Starting from leftState or rightState gives
  // the same result for a given direction; only the two outermost states differ.
  const Row rows[] = {
      {true, State::leftState, "LevelAnimationLeftMost", State::leftMostState, "LevelAnimationLeft", State::leftState},
      {true, State::rightState, "LevelAnimationLeftMost", State::leftMostState, "LevelAnimationLeft", State::leftState},
      {true, State::leftMostState, "LevelAnimationRight", State::rightState, "LevelAnimationRightMost", State::rightMostState},
      {true, State::rightMostState, "LevelAnimationLeft", State::leftState, "LevelAnimationLeftMost", State::leftMostState},
      {false, State::leftState, "LevelAnimationRightMost", State::rightMostState, "LevelAnimationRight", State::rightState},
      {false, State::rightState, "LevelAnimationRightMost", State::rightMostState, "LevelAnimationRight", State::rightState},
      {false, State::rightMostState, "LevelAnimationLeft", State::leftState, "LevelAnimationLeftMost", State::leftMostState},
      {false, State::leftMostState, "LevelAnimationRight", State::rightState, "LevelAnimationRightMost", State::rightMostState},
  };
  // Five robbed houses centre index 5, house 6, which has a neighbour on both sides for the moves
  // to reach.
  Selection s(5);
  s.seconds(3.5);
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.left ? "Left from " : "Right from ") + AnimationChecker::name_of(r.centred));
    // Written straight into the checker, so each row starts from its own state whatever the
    // previous row and its return move left there.
    s.get<AnimationChecker>(card(5)).state = r.centred;
    const int n = r.left ? 4 : 6;
    r.left ? s.panel->Left() : s.panel->Right();
    EXPECT_EQ(s.panel->level_num(), n);
    // No frame runs between the move and these checks, so the call itself must set the animation
    // and the state.
    EXPECT_EQ(s.animation(5), r.c_plays);
    EXPECT_EQ(s.state(5), r.c_state);
    EXPECT_EQ(s.animation(n), r.n_plays);
    EXPECT_EQ(s.state(n), r.n_state);
    s.settle();
    // Back to house 6 centred for the next row.
    r.left ? s.panel->Right() : s.panel->Left();
    s.settle();
  }
}

TEST(HouseSelectionCarousel, AMoveHoldsTheButtonsOffForAThirdOfASecondAndClicks) {
  Selection s(2);
  s.seconds(2);
  // Counted beforehand so that only the click added by the move is measured.
  const int clicks = s.one_shots("Menu/Clicks");
  // Two robbed houses centre index 2, so this move brings index 1 to the middle, the card whose
  // play button is checked below.
  s.panel->Left();
  EXPECT_EQ(s.one_shots("Menu/Clicks"), clicks + 1);
  for (const char* b : {"/Left", "/Right", "/Back"}) EXPECT_FALSE(s.get<ui::Image>(kPanel + b).raycast_target) << b;
  EXPECT_FALSE(s.interactable(card(1) + "/Play"));
  // 0.25 s is still inside the hold-off and 0.35 s is past it, which brackets a third of a second.
  s.seconds(0.25);
  EXPECT_FALSE(s.get<ui::Image>(kPanel + "/Left").raycast_target);
  s.seconds(0.1);
  for (const char* b : {"/Left", "/Right", "/Back"}) EXPECT_TRUE(s.get<ui::Image>(kPanel + b).raycast_target) << b;
}

TEST(HouseSelectionCarousel, TheNewCentredCardSlidesInAndTheOldOneLeavesTheScreen) {
  Selection s(0);
  s.seconds(1);
  s.panel->Right();
  s.seconds(0.5);
  EXPECT_NEAR(s.x(1), 0, 1e-3) << "house 2, locked, is centred";
  // A right move from rightState sends the old card to rightMostState, as in the table above, so
  // it leaves with a large positive x.
  EXPECT_GE(s.x(0), 1500) << "house 1 left the screen";
  EXPECT_TRUE(s.lock_shown(1));
  EXPECT_FALSE(s.play_shown(1)) << "a locked card has no play button";
}

// The cards dealt out at the opening all end in the centre, one on the other; a locked card
// moved there draws no picture of its own, so only its cover keeps the robbed house under it
// (its title and its text) out of sight.
TEST(HouseSelectionCarousel, ALockedCardInTheCentreHidesTheRobbedCardUnderIt) {
  // With one house robbed, cards 0 and 1 are dealt to the centre. The move to the right sends card
  // 1 away and brings in card 2, but card 0 stays where it was.
  Selection s(1);
  s.seconds(2);
  s.panel->Right();
  s.seconds(0.5);
  // These assertions establish the overlap first; without it the opacity check at the end would
  // prove nothing.
  ASSERT_NEAR(s.x(2), 0, 1e-3) << "house 3, locked, is centred";
  ASSERT_NEAR(s.x(0), 0, 1e-3) << "house 1, robbed, stayed in the centre under it";
  ASSERT_TRUE(s.at(card(0) + "/About").active_in_hierarchy());
  ASSERT_TRUE(s.lock_shown(2));
  EXPECT_FLOAT_EQ(s.get<ui::Image>(card(2) + "/Lock").color.a, 1.0f) << "house 1's card shows through the lock";
}

TEST(HouseSelectionCarousel, BackParksEveryCardOffTheLeftEdge) {
  Selection s(2);
  s.seconds(2);
  s.panel->back();
  // No time passes after back(), so the states and positions must be set at once, including those
  // of locked cards that were waiting on the right.
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(s.state(i), State::leftMostState) << i;
    // World positions are compared because the edge is marked by another object; the small margin
    // absorbs rounding.
    EXPECT_LE(s.at(card(i)).transform().position().x, s.at(kPanel + "/Cards/LeftOff").transform().position().x + 1e-3);
  }
}

// ---------------------------------------------------------------- playing a card

struct Check {
  // The argument handed to CheckEquipment(); it is matched exactly, including its case.
  const char* word;
  const char* owned_key;  // nullptr: no tool owned
  int owned_value;
  // Whether the house starts: one energy bar is spent and the loading screen comes up.
  bool starts;
  bool hints_shop;
  const char* why;
};

// Three outcomes are possible: the house starts, the shop is hinted at, or, for an unknown word,
// neither happens.
TEST(HouseSelectionPlay, APlayButtonStartsItsHouseOnlyWithItsToolOwned) {
  for (const Check c : {Check{"", nullptr, 0, true, false, "house 1 needs no tool"},
                        Check{"lamp", "ShopItem1", 1, true, false, "the lamp owned"},
                        Check{"light", "ShopItem3", 1, true, false, "the flashlight owned"},
                        Check{"lighter", "ShopItem4", 1, true, false, "the lighter owned"},
                        Check{"lock", "ShopItem0", 1, true, false, "the pick lock owned"},
                        Check{"nightvision", "ShopItem2", 2, true, false, "a key holding 2 counts as owned"},
                        Check{"lamp", "ShopItem3", 1, false, true, "another tool owned"},
                        Check{"nightvision", nullptr, 0, false, true, "nothing owned"},
                        Check{"Lamp", "ShopItem1", 1, false, false, "a word with a capital does nothing"},
                        Check{"torch", "ShopItem3", 1, false, false, "a word no tool has does nothing"}}) {
    SCOPED_TRACE(c.why);
    Selection s(0);
    if (c.owned_key) s.prefs().set_int(c.owned_key, c.owned_value);
    s.seconds(1);
    s.panel->CheckEquipment(c.word);
    // Checked before any frame runs, so the bar is taken by the call itself: 5 becomes 4 on a
    // start and stays 5 otherwise.
    EXPECT_EQ(s.prefs().get_int("CurrentEnergy"), c.starts ? 4 : 5);
    EXPECT_EQ(s.get<Animator>(kPanel + "/Shop").current_state_name(), c.hints_shop ? "buy btn Animation" : "Idle");
    EXPECT_EQ(s.one_shots(kPanel + "/Shop"), c.hints_shop ? 1 : 0);
    // The loading screen has to be up by 1.1 s. The further 0.5 s below makes 1.6 s, just past the
    // moment the pointer appears.
    s.seconds(1.1);
    EXPECT_EQ(s.shown("Menu/Loading_screen"), c.starts);
    if (c.starts) continue;
    s.seconds(0.5);
    EXPECT_EQ(s.shown(kPanel + "/Pointer"), c.hints_shop) << "the pointer after 1.5 s";
  }
}

TEST(HouseSelectionPlay, TheShopHintShowsThePointerForThreeSecondsAndIsSilentWithSoundOff) {
  Selection s(1);
  // A stored 1 means sound off.
  s.prefs().set_int("SFX", 1);
  s.seconds(1);
  s.panel->CheckEquipment("lamp");
  EXPECT_EQ(s.one_shots(kPanel + "/Shop"), 0);
  // The waits add up to 1.4, 1.6, 4.4 and 4.7 s after the call, bracketing a pointer that appears
  // at 1.5 s and goes at 4.5 s.
  s.seconds(1.4);
  EXPECT_FALSE(s.shown(kPanel + "/Pointer"));
  s.seconds(0.2);
  EXPECT_TRUE(s.shown(kPanel + "/Pointer"));
  s.seconds(2.8);
  EXPECT_TRUE(s.shown(kPanel + "/Pointer"));
  s.seconds(0.3);
  EXPECT_FALSE(s.shown(kPanel + "/Pointer"));
}

TEST(HouseSelectionPlay, WithTheToolOwnedButNoEnergyTheMessageShowsAndNoHouseLoads) {
  Selection s(1, 0);
  // With the lamp owned the tool check passes, so the missing energy is the only thing that can
  // stop the house.
  s.prefs().set_int("ShopItem1", 1);
  s.seconds(1);
  EXPECT_TRUE(s.shown(kPanel + "/GetEnergy")) << "a video can buy a bar";
  s.panel->CheckEquipment("lamp");
  EXPECT_TRUE(s.shown("Menu/NoEnergy"));
  // Longer than a house start takes, so a late load would be caught as well.
  s.seconds(6);
  // The count stays at zero and does not go negative.
  EXPECT_EQ(s.prefs().get_int("CurrentEnergy"), 0);
  EXPECT_FALSE(s.shown("Menu/Loading_screen"));
  EXPECT_EQ(s.scene_index(), 0);
}

TEST(HouseSelectionPlay, TheEnergyOfferRaisesItsFlagUntilTheRewardIsPaid) {
  Selection s(1, 0);
  s.seconds(1);
  s.panel->ShowEnergyRewardedVideo();
  EXPECT_TRUE(s.panel->giveRewardedEnergy);
  // Called directly in place of a watched video. No frame follows, so the call itself must lower
  // the flag and hide the offer.
  s.panel->Rewarded_Energy();
  EXPECT_FALSE(s.panel->giveRewardedEnergy);
  EXPECT_FALSE(s.shown(kPanel + "/GetEnergy"));
}

}  // namespace
}  // namespace hb
