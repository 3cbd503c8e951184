// The loot controller: each valuable banks its price and updates the labels, reaching the
// target wins the house once (experience, progress, event, the completed screen two seconds
// later), a win while play is not on is ignored, the double-up pays the take again, and every
// valuable stamps out a cash badge from the scene's template.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/house/outcomes/outcome_fixture.h"

namespace hb::test::outcomes {
namespace {

// The target and the stored experience are set before the first step, because Start runs in that
// step and writes the labels from them. The cash label reads collected/target, so an untouched
// house with a target of 250 shows "0/250", while the experience label shows the stored 70.
TEST(CollectionManagerLabels, StartWritesEveryLabel) {
  OutcomeHouse house;
  house.prefs.set_int("XP", 70);
  house.loot->targetCash = 250;
  house.step();
  EXPECT_EQ(CollectionManager::instance.get(), house.loot);
  EXPECT_EQ(house.cash_label->text, "0/250");
  EXPECT_EQ(house.cash_total->text, "0");
  EXPECT_EQ(house.items_label->text, "0");
  EXPECT_EQ(house.xp_label->text, "70");
}

TEST(CollectionManagerLoot, EachValuableIsBankedAtOnceAndCounted) {
  OutcomeHouse house;
  // The wallet starts at 500 so that the two sums can be told apart: the stored cash becomes 500 +
  // 40 + 15 = 555, while the labels show only the 55 taken in this house.
  house.prefs.set_int("Cash", 500);
  house.begin_play();
  house.loot->Add_Cash(40);
  house.loot->Add_Cash(15);
  EXPECT_EQ(house.loot->itemsCollectedCounter, 2);
  EXPECT_EQ(house.loot->collectedCash, 55);
  EXPECT_EQ(house.prefs.get_int("Cash"), 555);
  EXPECT_EQ(house.cash_label->text, "55/100");
  EXPECT_EQ(house.cash_total->text, "55");
  EXPECT_EQ(house.items_label->text, "2");
  EXPECT_TRUE(GameManager::gameStart) << "below the target play goes on";
  EXPECT_TRUE(house.analytics.events.empty());
}

// One row of the progress table. The two stored values are optional because an absent key is a
// case of its own: with no progress stored, winning house 1 still moves "CompletedLevel" on to 2.
struct CompletionCase {
  const char* what;
  int house;
  std::optional<int> completed_before;  // "CompletedLevel"; nullopt leaves the key absent
  std::optional<int> robbed_before;
  int completed_after;
  int robbed_after;
  const char* event;
};

// The event carries the progress held before any advance, not the house number: replaying house 2
// with progress 4 reports 3, and house 6 with progress 2 reports 2. In the rows that advance,
// progress rises by one instead of jumping to the house played, so house 6 leaves 3, while
// "RobbedHouses" takes the house number, 6. A replay leaves both values as they were.
TEST(CollectionManagerCompletion, ProgressAdvancesOnlyFromTheHouseToPlay) {
  const CompletionCase cases[] = {
      {"house 3 with progress 3", 3, 3, 2, 4, 3, "House Mode Level Completed  3"},
      {"house 2 replayed", 2, 4, 3, 4, 3, "House Mode Level Completed  3"},
      {"fresh store, house 1", 1, std::nullopt, std::nullopt, 2, 1, "House Mode Level Completed  1"},
      {"the last house", 15, 15, 14, 16, 15, "House Mode Level Completed  15"},
      {"a house ahead of the progress", 6, 2, 1, 3, 6, "House Mode Level Completed  2"},
  };
  for (const CompletionCase& c : cases) {
    // Each case gets its own house, so the store and the event list start afresh; the check for
    // exactly one event depends on that.
    OutcomeHouse house(c.house);
    if (c.completed_before) house.prefs.set_int("CompletedLevel", *c.completed_before);
    if (c.robbed_before) house.prefs.set_int("RobbedHouses", *c.robbed_before);
    house.prefs.set_int("XP", 10);
    house.begin_play();
    // The default target is 100, so this single valuable wins the house.
    house.loot->Add_Cash(100);
    EXPECT_EQ(house.prefs.get_int("CompletedLevel"), c.completed_after) << c.what;
    EXPECT_EQ(house.prefs.get_int("RobbedHouses"), c.robbed_after) << c.what;
    EXPECT_EQ(house.prefs.get_int("XP"), 35) << c.what << ": 25 by default, replays too";
    EXPECT_EQ(house.analytics.events, (std::vector<std::string>{c.event})) << c.what;
    EXPECT_FALSE(GameManager::gameStart) << c.what << ": the win stops the level timer";
  }
}

TEST(CollectionManagerCompletion, ExactTargetCompletesAndOneShortDoesNot) {
  OutcomeHouse house;
  // 119 of 120 keeps play going, and one more makes exactly 120. The win therefore needs the take
  // to reach the target, not to exceed it.
  house.loot->targetCash = 120;
  house.begin_play();
  house.loot->Add_Cash(119);
  EXPECT_TRUE(GameManager::gameStart);
  house.loot->Add_Cash(1);
  EXPECT_FALSE(GameManager::gameStart);
  EXPECT_EQ(house.analytics.events.size(), 1u);
}

TEST(CollectionManagerCompletion, LootAfterTheWinOnlyAddsCash) {
  OutcomeHouse house(4);
  house.prefs.set_int("CompletedLevel", 4);
  house.begin_play();
  house.loot->Add_Cash(100);
  ASSERT_EQ(house.prefs.get_int("CompletedLevel"), 5);
  // Remembered rather than written as a number, so the check below holds whatever a win pays in
  // experience.
  const int xp_after_win = house.prefs.get_int("XP");

  // The take is now 130, still over the target, so this call meets the winning condition again.
  // Unchanged experience, progress and event count show that the win is not repeated.
  house.loot->Add_Cash(30);
  EXPECT_EQ(house.prefs.get_int("Cash"), 130);
  EXPECT_EQ(house.cash_label->text, "130/100");
  EXPECT_EQ(house.items_label->text, "2");
  EXPECT_EQ(house.prefs.get_int("XP"), xp_after_win);
  EXPECT_EQ(house.prefs.get_int("CompletedLevel"), 5);
  EXPECT_EQ(house.analytics.events.size(), 1u);
}

TEST(CollectionManagerCompletion, WinWhilePlayIsNotOnIsIgnored) {
  OutcomeHouse house(3);
  house.prefs.set_int("CompletedLevel", 3);
  house.step();  // the objective panel is still open: gameStart false
  house.loot->Add_Cash(150);
  EXPECT_EQ(house.prefs.get_int("Cash"), 150) << "the loot itself is still banked";
  EXPECT_EQ(house.prefs.get_int("CompletedLevel"), 3);
  EXPECT_EQ(house.prefs.get_int("XP"), 0);
  EXPECT_FALSE(house.prefs.has_key("RobbedHouses"));
  EXPECT_TRUE(house.analytics.events.empty());
  // Three seconds outlast the two-second delay of the completed screen, so a win that had been
  // queued by mistake would show up here.
  house.run(3.0);
  EXPECT_FALSE(OutcomeHouse::shown(house.loot->completedScreen));
}

TEST(CollectionManagerCompletion, CompletedScreenOpensTwoSecondsLater) {
  OutcomeHouse house;
  house.begin_play();
  // The warning sound's object and the overlay are switched on by hand first; otherwise finding
  // them off later would prove nothing.
  house.timer->warning_source->set_active(true);
  house.overlay->set_active(true);
  house.loot->Add_Cash(100);
  EXPECT_FALSE(house.overlay->active_self()) << "the overlay goes at once";
  // The two runs bracket the delay: 1.875 s is just short of two seconds, and 1.875 + 0.25 = 2.125
  // s is just past it.
  house.run(1.875);
  EXPECT_FALSE(OutcomeHouse::shown(house.loot->completedScreen));

  house.run(0.25);
  EXPECT_TRUE(OutcomeHouse::shown(house.loot->completedScreen));
  EXPECT_FALSE(house.gameplay_panel->active_self());
  EXPECT_FALSE(house.timer->object().active_self()) << "objectHideWhenClear";
  EXPECT_FALSE(house.timer->warning_source->active_self());
  EXPECT_EQ(one_shots(*house.loot_jingle), 1);
  EXPECT_EQ(house.ads->rect_shown, 1);
}

TEST(CollectionManagerCompletion, CompletedScreenHonoursSoundAndConnection) {
  OutcomeHouse house;
  // A stored 1 under "SFX" silences the jingle, while the test above leaves the key alone and
  // hears it once. With the network unreachable no rectangle ad is shown, yet the screen itself
  // must still open.
  house.prefs.set_int("SFX", 1);
  house.device.set_network_reachable(false);
  house.begin_play();
  house.loot->Add_Cash(100);
  house.run(2.5);
  EXPECT_TRUE(OutcomeHouse::shown(house.loot->completedScreen));
  EXPECT_EQ(one_shots(*house.loot_jingle), 0);
  EXPECT_EQ(house.ads->rect_shown, 0);
}

TEST(CollectionManagerDoubleUp, VideoRequestRaisesItsFlagAndAsksForTheVideo) {
  OutcomeHouse house;
  AudioSource& click = house.world.create_object("Click").add_component<AudioSource>();
  click.clip = make_audio_clip("sounds/click");
  house.manager->BtnClickedSound = &click;
  house.begin_play();
  // The request only raises the flag and asks for the video. The payment belongs to
  // Double_Up_Coins, so the wallet must still be empty here.
  house.loot->Show_Rewarded_Video();
  EXPECT_TRUE(house.loot->gameplay_rewarded_ad);
  EXPECT_EQ(house.ads->rewarded_requests, 1);
  EXPECT_EQ(one_shots(click), 1);
  EXPECT_EQ(house.prefs.get_int("Cash"), 0) << "asking pays nothing";
}

TEST(CollectionManagerDoubleUp, DoublingPaysTheTakeAgain) {
  OutcomeHouse house;
  house.prefs.set_int("Cash", 1000);
  house.begin_play();
  house.loot->Add_Cash(150);
  // The double-up button appears with the completed screen, so the two-second delay has to pass
  // first.
  house.run(2.5);
  ASSERT_TRUE(OutcomeHouse::shown(house.loot->rewarded_btn));

  // Only this house's take is paid again, not the whole wallet: 1000 + 150 is already stored, and
  // another 150 makes 1300. The take itself goes from 150 to 300, and the button is hidden after
  // paying.
  house.loot->Double_Up_Coins();
  EXPECT_EQ(house.prefs.get_int("Cash"), 1300);
  EXPECT_EQ(house.loot->collectedCash, 300);
  EXPECT_EQ(house.cash_label->text, "300/100");
  EXPECT_EQ(house.cash_total->text, "300");
  EXPECT_FALSE(OutcomeHouse::shown(house.loot->rewarded_btn));
}

TEST(CollectionManagerLoot, WalletSaturatesInsteadOfWrapping) {
  OutcomeHouse house;
  // 2147483600 + 100 would be 53 above the largest 32-bit int, 2147483647, so the stored sum has
  // to stop at that limit.
  house.prefs.set_int("Cash", 2147483600);
  house.begin_play();
  house.loot->Add_Cash(100);
  EXPECT_EQ(house.prefs.get_int("Cash"), 2147483647);
}

// ---------------------------------------------------------------- the cash badge

std::vector<Object*> badges(const OutcomeHouse& house) {
  // Collects the live badges in child order, which the tests use as the order of the loot. Badges
  // already marked for destruction are skipped, since they can still be listed among the children.
  // The pointers are borrowed from the world and must not be used once a badge has gone.
  std::vector<Object*> found;
  for (Object* child : house.hud_canvas->children()) {
    if (child->name() == "CashBadge" && !child->pending_destroy()) found.push_back(child);
  }
  return found;
}

TEST(CollectionManagerBadge, EachValuableStampsOutABadgeFromTheTemplate) {
  OutcomeHouse house;
  house.begin_play();
  house.loot->Add_Cash(40);
  house.loot->Add_Cash(7);

  const std::vector<Object*> made = badges(house);
  // An assertion that stops the test, because made[0] and made[1] are indexed below.
  ASSERT_EQ(made.size(), 2u);
  for (Object* badge : made) {
    EXPECT_TRUE(badge->active_in_hierarchy()) << "the copy is shown";
    auto* anim = badge->get_component<AddCashSplashAnim>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->pos.get(), &house.cash_label->object()) << "it flies to the first cash label";
    EXPECT_NE(badge->get_component<ui::UiRect>(), nullptr);
  }
  EXPECT_EQ(made[0]->find_child("Amount")->get_component<ui::Text>()->text, "+40");
  EXPECT_EQ(made[1]->find_child("Amount")->get_component<ui::Text>()->text, "+7");
  EXPECT_FALSE(house.badge_template->active_self()) << "the template itself stays off";
  // The template still reads "+0", so the amounts were written to the copies; writing to the
  // template would spoil later badges.
  EXPECT_EQ(house.badge_template->find_child("Amount")->get_component<ui::Text>()->text, "+0");
}

TEST(CollectionManagerBadge, BadgeLandsOnTheCashLabelThenGoes) {
  OutcomeHouse house;
  house.begin_play();
  house.loot->Add_Cash(40);
  Object* badge = badges(house).at(0);
  const glm::vec2 target = ui::screen_rect(house.cash_label->object()).center();
  // The badge must start well away from the label, or the landing check below would pass without
  // any movement.
  EXPECT_GT(glm::distance(ui::screen_rect(*badge).center(), target), 100.0f);

  house.run(1.0);
  EXPECT_LT(glm::distance(ui::screen_rect(*badge).center(), target), 0.5f);
  EXPECT_EQ(badges(house).size(), 1u) << "still there when it lands";

  house.run(0.25);
  // The list is fetched again instead of using the badge pointer, which may no longer point to a
  // living object after this run.
  EXPECT_TRUE(badges(house).empty()) << "gone 1.02 s after it started";
  EXPECT_NE(house.badge_template, nullptr);
  EXPECT_FALSE(house.badge_template->pending_destroy());
}

TEST(CollectionManagerBadge, NoTemplateMeansNoBadgeButTheLootCounts) {
  OutcomeHouse house;
  // The template is removed before play begins; banking the cash must not depend on a badge being
  // made.
  house.templates->cashPref = nullptr;
  house.begin_play();
  house.loot->Add_Cash(40);
  EXPECT_TRUE(badges(house).empty());
  EXPECT_EQ(house.prefs.get_int("Cash"), 40);
}

}  // namespace
}  // namespace hb::test::outcomes
