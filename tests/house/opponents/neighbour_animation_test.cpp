// The neighbour's body and voice: the state table's priorities, the sound that repeats once
// per its length, the phone that stays silent until the peek, the punch speed, and the
// capture: greet and point, then run and kick and punch, or fail at once on another floor.
#include <gtest/gtest.h>

#include "tests/house/opponents/neighbour_fixture.h"

namespace hb::test::opponents {
namespace {

TEST(NeighbourAnimation, TheFirstRaisedFlagPicksTheClipAndTheSound) {
  struct Case {
    bool idle, walking, running, phone, punching;
    const char* clip;  // "" when the table plays none
    bool footsteps_enabled, footsteps, phone_sound, punch_sound;
  };
  // The footstep source starts switched off: walking switches it on, nothing else does.
  const Case cases[] = {
      {true, false, true, false, false, "idle", false, false, false, false},
      {true, true, true, true, true, "idle", false, false, false, false},
      {false, true, true, false, false, "walk", true, false, false, false},
      {false, false, false, true, false, "phone", false, false, true, false},
      {false, false, false, false, true, "", false, false, false, true},
  };
  for (const Case& c : cases) {
    NeighbourHouse h;
    h.footsteps->set_enabled(false);
    h.anim->isidle = c.idle;
    h.anim->iswalking = c.walking;
    h.anim->isrunning = c.running;
    h.anim->istalking_onPhone = c.phone;
    h.anim->isPunching = c.punching;
    h.step(2);
    EXPECT_EQ(h.playing(), c.clip) << c.clip;
    EXPECT_EQ(h.footsteps->enabled(), c.footsteps_enabled) << c.clip;
    EXPECT_EQ(h.footsteps->is_playing(), c.footsteps) << c.clip;
    EXPECT_EQ(h.phone->is_sounding(), c.phone_sound) << c.clip;
    EXPECT_EQ(h.punch->is_sounding(), c.punch_sound) << c.clip;
  }
}

TEST(NeighbourAnimation, RunningPlaysTheFootstepsAndStopsThePhone) {
  NeighbourHouse h;
  h.phone->play_one_shot(make_audio_clip("ring", 5));
  h.anim->isrunning = true;
  h.anim->istalking_onPhone = true;
  h.step();
  EXPECT_EQ(h.playing(), "run");
  EXPECT_TRUE(h.footsteps->is_playing());
  EXPECT_FALSE(h.phone->is_sounding());
}

TEST(NeighbourAnimation, PunchingSilencesTheFootstepsAndThePhoneEveryFrame) {
  NeighbourHouse h;
  h.anim->isPunching = true;
  h.step();
  h.footsteps->play();
  h.phone->play_one_shot(make_audio_clip("ring", 5));
  h.step();
  EXPECT_FALSE(h.footsteps->is_sounding());
  EXPECT_FALSE(h.phone->is_sounding());
}

TEST(NeighbourAnimation, AStatesSoundRepeatsOncePerItsLength) {
  NeighbourHouse h;
  h.anim->isrunning = true;  // footsteps of 0.5 s
  h.step();
  EXPECT_TRUE(h.anim->Sound_played);
  EXPECT_TRUE(h.footsteps->is_playing());
  h.step(4);  // 0.5 s on: the cycle ended and the next one started
  EXPECT_TRUE(h.footsteps->is_playing());
  h.footsteps->stop();
  h.step(1);
  EXPECT_FALSE(h.footsteps->is_playing());  // mid-cycle: not restarted
  h.step(4);
  EXPECT_TRUE(h.footsteps->is_playing());
}

TEST(NeighbourAnimation, ThePhoneCallIsSilentUntilThePlayerHasPeeked) {
  NeighbourHouse h;
  h.gc->NeedtoPeek_first = true;
  h.anim->istalking_onPhone = true;
  h.step(8);
  EXPECT_EQ(h.playing(), "phone");
  EXPECT_FALSE(h.phone->is_sounding());
  h.gc->NeedtoPeek_first = false;
  h.step();
  EXPECT_TRUE(h.phone->is_sounding());
}

TEST(NeighbourAnimation, PunchesPlayFiveTimesFaster) {
  NeighbourHouse h;
  h.step();
  EXPECT_EQ(h.clips->speed_of("punch"), 5.0f);
  EXPECT_EQ(h.anim->animation_source.get(), h.clips);
}

// ---------------------------------------------------------------- the capture

TEST(NeighbourCapture, OnTheSameFloorHePointsThenRunsAtThePlayer) {
  NeighbourHouse h;
  h.anim->isidle = true;
  h.anim->istalking_onPhone = true;
  h.nc->Neighbour_On_Floor = 2;
  h.gc->Player_On_Floor = 2;
  h.step();
  h.anim->start_sequence(h.anim->Player_spotted());
  EXPECT_FALSE(h.anim->isidle);
  EXPECT_FALSE(h.anim->istalking_onPhone);
  EXPECT_TRUE(h.voice->is_sounding());
  h.step();
  EXPECT_EQ(h.playing(), "point");
  h.run_for(1.25);  // pointing 2.5 s less the last second, from 0.125 s
  EXPECT_FALSE(h.nc->Walk_towardsPlayer);
  h.step();
  EXPECT_TRUE(h.nc->Walk_towardsPlayer);
  EXPECT_TRUE(h.anim->isrunning);
  EXPECT_FALSE(h.failed->Failed_once);
}

TEST(NeighbourCapture, OnAnotherFloorTheLevelFailsThreeSecondsSoonerThanAfterAPunch) {
  struct Case {
    float punched_for;
    double fail_after_pointing;  // real seconds after the pointing's wait
  };
  // Below 3 s the failure follows the pointing at once (a wait of zero is one frame).
  for (const Case c : {Case{4.5f, 1.5}, Case{2.0f, 0.125}, Case{3.0f, 0.125}}) {
    NeighbourHouse h;
    h.anim->Let_himPunched_forT = c.punched_for;
    h.nc->Neighbour_On_Floor = 1;
    h.gc->Player_On_Floor = 2;
    h.step();
    h.anim->start_sequence(h.anim->Player_spotted());
    h.run_for(1.5);  // the pointing
    EXPECT_FALSE(h.nc->Walk_towardsPlayer);
    h.run_for(c.fail_after_pointing - 0.125);
    EXPECT_FALSE(h.failed_panel->active_self()) << c.punched_for;
    h.step();
    EXPECT_TRUE(h.failed_panel->active_self()) << c.punched_for;
  }
}

TEST(NeighbourCapture, APointingClipShorterThanASecondGoesOnInTheNextFrame) {
  NeighbourHouse h;
  h.anim->Pointing_anim = make_anim("quick_point", 0.4f, false);
  h.clips->add_clip(h.anim->Pointing_anim);
  h.step();
  h.anim->start_sequence(h.anim->Player_spotted());
  EXPECT_FALSE(h.nc->Walk_towardsPlayer);
  h.step();
  EXPECT_TRUE(h.nc->Walk_towardsPlayer);
}

TEST(NeighbourCapture, TheKickTurnsIntoPunchesAndTheLevelIsLostAfterThem) {
  NeighbourHouse h;
  h.anim->isrunning = true;
  h.step();
  h.anim->start_sequence(h.anim->Neighbour_KickingPlayer());
  EXPECT_FALSE(h.anim->isrunning);
  h.step();
  EXPECT_EQ(h.playing(), "kick");
  h.run_for(0.25);  // kick 1.5 s less the last second, from 0.125 s
  EXPECT_FALSE(h.anim->isPunching);
  h.step();
  EXPECT_TRUE(h.anim->isPunching);
  EXPECT_EQ(h.playing(), "punch");
  h.step();
  EXPECT_TRUE(h.punch->is_sounding());
  h.run_for(3.75);  // 4 s from the first punch, at 0.625 s
  EXPECT_FALSE(h.failed_panel->active_self());
  h.step();
  EXPECT_TRUE(h.failed_panel->active_self());
  EXPECT_TRUE(h.failed->Failed_once);
}

TEST(NeighbourCapture, FromTheSearchToTheFailedPanel) {
  NeighbourHouse h;
  h.waypoint("North", {0, 0, 100});
  h.nc->Follow_path = true;
  h.nc->Speed = 3;
  h.anim->isrunning = true;
  h.tune_search(0.5f, 10, 6, 30);
  h.place_player({5, 0, 0});
  h.search->ShouldSearchfor_palyer = true;
  bool kicked = false;
  for (int i = 0; i < 200 && !h.failed_panel->active_self(); ++i) {
    h.step();
    kicked = kicked || h.playing() == "kick";
  }
  EXPECT_TRUE(h.search->Spotted);
  EXPECT_TRUE(kicked);
  EXPECT_TRUE(h.anim->isPunching);
  EXPECT_TRUE(h.failed_panel->active_self());
  EXPECT_LT(glm::distance(h.his_position(), h.player->transform().position()), 1.0f);
}

}  // namespace
}  // namespace hb::test::opponents
