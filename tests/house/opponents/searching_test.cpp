// The search: found but too far to turn, turning behind a wall until the give-up, spotting
// in the open, a search asked for while a give-up ends, the proximity trigger and its
// 10-second re-arm, and the houses whose give-up sends him back differently.
#include <gtest/gtest.h>

#include "tests/house/opponents/neighbour_fixture.h"

namespace hb::test::opponents {
namespace {

// A patrol that takes him slowly along +Z, the player off to his side.
void patrol_north(NeighbourHouse& h) {
  h.waypoint("North", {0, 0, 100});
  h.nc->Follow_path = true;
  h.nc->Speed = 0.5f;
  h.anim->isrunning = true;
}

TEST(NeighbourSearch, FoundButOutsideTheTurningRadiusHeWalksOnAndLooksForNobody) {
  NeighbourHouse h;
  patrol_north(h);
  h.tune_search(0.5f, 10, 3, 4);
  h.place_player({7, 0, 0});  // within 10, beyond 3, in the open
  h.search->ShouldSearchfor_palyer = true;
  h.step();
  EXPECT_FALSE(h.search->ShouldSearchfor_palyer);  // consumed
  h.step(4);                                        // the first check, at 0.5 s
  EXPECT_TRUE(h.search->Playerfound);
  EXPECT_FALSE(h.search->Turnaroundtowards_player);
  h.run_for(3);
  EXPECT_TRUE(h.nc->Follow_path);
  EXPECT_GT(h.his_position().z, 1.5f);
  EXPECT_FALSE(h.search->Spotted);
  h.run_for(1);  // the give-up, 4 s after the request
  EXPECT_TRUE(h.search->Walk_away);
  EXPECT_FALSE(h.search->Playerfound);
}

TEST(NeighbourSearch, BehindAWallHeStandsAndTurnsUntilTheGiveUpThenPatrolsAgain) {
  NeighbourHouse h;
  patrol_north(h);
  h.tune_search(0.5f, 10, 6, 5);
  h.place_player({4, 0, 0});
  h.box("Wall", {2, 0, 0}, {0.2f, 3, 3});
  h.search->ShouldSearchfor_palyer = true;
  h.step(5);
  EXPECT_TRUE(h.search->Turnaroundtowards_player);
  EXPECT_FALSE(h.nc->Follow_path);
  EXPECT_TRUE(h.anim->isidle);
  EXPECT_FALSE(h.anim->isrunning);
  const glm::vec3 stood = h.his_position();
  h.run_for(3);
  EXPECT_EQ(h.his_position(), stood);
  EXPECT_GT(h.his_facing().x, 0.8f);  // turned to face the wall the player hides behind
  EXPECT_FALSE(h.search->Spotted);
  h.run_for(2);
  EXPECT_TRUE(h.search->Walk_away);
  EXPECT_FALSE(h.search->Turnaroundtowards_player);
  EXPECT_TRUE(h.nc->Follow_path);
  EXPECT_TRUE(h.anim->isrunning);
  EXPECT_FALSE(h.anim->isidle);
  h.run_for(1);
  EXPECT_FALSE(h.search->Walk_away);
  EXPECT_GT(h.his_position().z, stood.z);
}

TEST(NeighbourSearch, InTheOpenHeSpotsThePlayerAndTheCaptureBegins) {
  NeighbourHouse h;
  patrol_north(h);
  h.tune_search(0.5f, 10, 6, 5);
  h.place_player({4, 0, 0});
  h.search->ShouldSearchfor_palyer = true;
  h.step(6);  // asked at 0.125 s, the check at 0.625 s stops him, the next frame sees
  EXPECT_TRUE(h.search->Spotted);
  EXPECT_TRUE(h.search->Neighbour_Turnedaround);
  const glm::vec3 to_player = glm::normalize(h.player->transform().position() - h.his_position());
  EXPECT_GT(glm::dot(h.his_facing(), to_player), 0.9999f);  // faces the player at once
  EXPECT_FALSE(h.pause->interactable);
  EXPECT_FALSE(h.joystick->object().active_self());
  EXPECT_TRUE(h.voice->is_sounding());  // "hello there"
  EXPECT_EQ(h.playing(), "point");
  // The give-up time passes; the capture goes on.
  h.run_for(5);
  EXPECT_FALSE(h.search->Walk_away);
  EXPECT_TRUE(h.search->Spotted);
}

TEST(NeighbourSearch, ASearchAskedForInTheLastSecondOfAGiveUpChecksNothingButStillGivesUp) {
  NeighbourHouse h;
  patrol_north(h);
  h.tune_search(0.5f, 10, 6, 3);
  h.search->ShouldSearchfor_palyer = true;
  h.step();
  h.run_for(3);  // nobody near: the first search gives up
  ASSERT_TRUE(h.search->Walk_away);
  h.place_player({4, 0, 0});  // now within both radii, in the open
  h.search->ShouldSearchfor_palyer = true;
  h.step();
  h.run_for(1.5);
  EXPECT_FALSE(h.search->Playerfound);  // the new search ended at once
  EXPECT_FALSE(h.search->Spotted);
  EXPECT_FALSE(h.search->Walk_away);
  h.run_for(1.5);  // its own give-up still comes, 3 s after it was asked for
  EXPECT_TRUE(h.search->Walk_away);
}

TEST(NeighbourSearch, AGiveUpEndsItsSearchEvenWhenChecksAreFurtherApartThanTheWalkAway) {
  NeighbourHouse h;
  patrol_north(h);
  h.tune_search(3, 10, 6, 4);  // checks at 3 and 6 s; the give-up at 4 s
  h.search->ShouldSearchfor_palyer = true;
  h.run_for(4.5);
  ASSERT_TRUE(h.nc->Follow_path);
  h.place_player(h.his_position() + glm::vec3(4, 0, 0));
  h.run_for(3);
  // Had the search run on, its check at 6 s would have stopped him for good.
  EXPECT_FALSE(h.search->Turnaroundtowards_player);
  EXPECT_FALSE(h.search->Playerfound);
  EXPECT_TRUE(h.nc->Follow_path);
}

// Each firing of the proximity trigger disarms it: count the frames in which it went off.
int proximity_firings(NeighbourHouse& h, double seconds) {
  int n = 0;
  bool was = h.search->On_DistanceCallOnetime;
  const double end = h.world.time().real_time + seconds - 1e-9;
  while (h.world.time().real_time < end) {
    h.step();
    if (h.search->On_DistanceCallOnetime && !was) ++n;
    was = h.search->On_DistanceCallOnetime;
  }
  return n;
}

void near_enough_to_trigger(NeighbourHouse& h) {
  h.tune_search(0.5f, 1, 0.5f, 1);  // the searches themselves find nothing
  h.search->Distance_SearchPlayer = true;
  h.search->Minimum_DistancetoPlayer = 3;
  h.place_player({2, 0, 0});
}

TEST(NeighbourSearch, ComingCloseStartsASearchAtMostOnceEveryTenSeconds) {
  NeighbourHouse h;
  near_enough_to_trigger(h);
  h.step();
  EXPECT_TRUE(h.search->On_DistanceCallOnetime);
  h.run_for(1);
  EXPECT_TRUE(h.search->Walk_away);  // it did start a search, which gave up after 1 s
  EXPECT_EQ(proximity_firings(h, 8.875), 0);
  EXPECT_EQ(proximity_firings(h, 0.25), 1);  // re-armed 10 s after it fired
  h.gc->MissionAccomplished = true;
  h.run_for(10);
  EXPECT_FALSE(h.search->On_DistanceCallOnetime);
  EXPECT_EQ(proximity_firings(h, 12), 0);
}

TEST(NeighbourSearch, TheProximityTriggerNeedsItsSwitchItsRadiusAndThePlayerController) {
  struct Case {
    bool on;
    float distance;
    bool wired;
    bool fires;
  };
  for (const Case c : {Case{true, 2.9f, true, true}, Case{true, 3.0f, true, false}, Case{false, 1.0f, true, false},
                       Case{true, 1.0f, false, false}}) {
    NeighbourHouse h;
    near_enough_to_trigger(h);
    h.search->Distance_SearchPlayer = c.on;
    h.place_player({c.distance, 0, 0});
    // Without the player controller there is no telling whether the house is already won.
    if (!c.wired) h.search->Game_Controls = nullptr;
    EXPECT_EQ(proximity_firings(h, 0.5), c.fires ? 1 : 0) << c.on << " " << c.distance << " " << c.wired;
  }
}

TEST(NeighbourSearch, AStruckNeighbourInHouse4NeverSpotsAndStaysDownAfterTheGiveUp) {
  NeighbourHouse h(4);
  h.tune_search(0.5f, 10, 6, 3);
  h.nc->Neighbour_Hitted = true;
  h.place_player({4, 0, 0});  // in the open
  h.search->ShouldSearchfor_palyer = true;
  h.run_for(2);
  EXPECT_TRUE(h.search->Turnaroundtowards_player);
  EXPECT_FALSE(h.search->Spotted);
  h.run_for(1.125);
  EXPECT_TRUE(h.search->Walk_away);
  EXPECT_FALSE(h.nc->Follow_path);
  EXPECT_TRUE(h.anim->isidle);
  EXPECT_FALSE(h.anim->isrunning);
}

TEST(NeighbourSearch, TheGiveUpSendsHimBackByTheHousesRules) {
  struct Case {
    int house;
    bool explosion;
    bool player_controller;
    bool hitted;
    bool patrols;
  };
  const Case cases[] = {
      {8, false, true, false, false}, {8, true, true, false, true},  {13, false, true, false, false},
      {13, true, true, false, true},  {13, true, false, false, false}, {8, true, true, true, true},
      {2, false, true, false, true},  {2, false, true, true, false},  {4, false, true, true, false},
  };
  for (const Case& c : cases) {
    NeighbourHouse h(c.house);
    h.tune_search(0.5f, 1, 0.5f, 1);
    h.gc->Explsion_Occured = c.explosion;
    if (!c.player_controller) h.search->Game_Controls = nullptr;
    h.nc->Neighbour_Hitted = c.hitted;
    h.nc->Follow_path = false;
    h.anim->isidle = true;
    h.search->ShouldSearchfor_palyer = true;
    h.run_for(1.125);
    ASSERT_TRUE(h.search->Walk_away) << c.house;
    EXPECT_EQ(h.nc->Follow_path, c.patrols) << c.house << " " << c.explosion << c.player_controller << c.hitted;
    EXPECT_EQ(h.anim->isrunning, c.patrols) << c.house;
    EXPECT_EQ(h.anim->isidle, !c.patrols) << c.house;
  }
}

}  // namespace
}  // namespace hb::test::opponents
