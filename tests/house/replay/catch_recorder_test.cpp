// The catch recorder: a ring that holds 15 seconds whatever the frame rate and never grows
// past its size, a journal of what came from outside the frames only, and the catch noted on
// the frame the owner spots the player.
#include "house/replay/catch_recorder.h"

#include <gtest/gtest.h>

#include "house/opponents/searching_for_player.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "state/object_names.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

// The game's own movement: a frame that walks the player is no input.
class Walker : public Component {
 public:
  void update() override { transform().translate({0.0f, 0.0f, 0.01f}); }
};

// The game's own click, made inside a frame.
class Clicker : public Component {
 public:
  Ref<ui::Button> button;
  void update() override {
    if (button) button->click();
  }
};

struct RecorderWorld : test::TestWorld {
  CatchRecorder& recorder = world.add_service<CatchRecorder>();
  Object& player = world.create_object("Player");
  Object& head = world.create_object(std::string(kMainCameraName), &player);
  RecorderWorld() { player.set_tag(std::string(names::kPlayerTag)); }
  const CatchRecording& recording() const { return recorder.recording(); }
};

TEST(CatchRecorder, TheRingHoldsTheLastFifteenSecondsAtAnyFrameRate) {
  for (const float dt : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 240.0f}) {
    RecorderWorld w;
    w.seconds(40.0, dt);
    const std::vector<FrameRecord> frames = w.recording().frames_in_order();
    ASSERT_FALSE(frames.empty());
    EXPECT_LE(w.recording().ring.size(), kReplayRingFrames) << dt;
    EXPECT_LE(w.recording().ring.capacity(), kReplayRingFrames) << "the ring grew at " << dt;
    const double span = frames.back().time - frames.front().time;
    EXPECT_NEAR(span, kReplaySeconds, 2.0 * std::max<double>(dt, kReplaySampleSeconds)) << dt;
    // A screen faster than the sampling leaves at most one sample interval unrecorded.
    EXPECT_NEAR(frames.back().time, 40.0, kReplaySampleSeconds + 1e-6) << "the newest record at " << dt;
    for (std::size_t i = 1; i < frames.size(); ++i) {
      ASSERT_LT(frames[i - 1].frame, frames[i].frame) << "out of order at " << dt;
    }
  }
}

TEST(CatchRecorder, AStillGameAddsNoRecords) {
  RecorderWorld w;
  w.frames(60);
  const std::size_t before = w.recording().ring.size();
  w.world.set_time_scale(0.0f);
  w.frames(600);
  EXPECT_EQ(w.recording().ring.size(), before);
  EXPECT_EQ(w.recording().frames, 660u);
}

TEST(CatchRecorder, OnlyWhatChangesBetweenFramesIsJournalled) {
  RecorderWorld w;
  w.player.add_component<Walker>();
  w.frames(1);  // the first frame journals the player whole
  ASSERT_EQ(w.recording().journal.places.size(), 1u);
  ASSERT_EQ(w.recording().journal.looks.size(), 1u);
  w.frames(30);
  EXPECT_EQ(w.recording().journal.places.size(), 1u) << "the game's own walk is not input";
  EXPECT_EQ(w.recording().journal.looks.size(), 1u);

  // A bot's turn and a move to a spot between frames 31 and 32.
  w.player.transform().local_rotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0));
  w.head.transform().local_rotation = glm::angleAxis(0.2f, glm::vec3(1, 0, 0));
  w.player.transform().set_position({3.0f, 0.0f, 4.0f});
  w.frames(2);
  const InputJournal& journal = w.recording().journal;
  ASSERT_EQ(journal.looks.size(), 2u);
  EXPECT_EQ(journal.looks[1].frame, 32u);
  EXPECT_FLOAT_EQ(journal.looks[1].head.x, w.head.transform().local_rotation.x);
  ASSERT_EQ(journal.places.size(), 2u);
  EXPECT_EQ(journal.places[1].frame, 32u);
  EXPECT_EQ(journal.places[1].position, glm::vec3(3.0f, 0.0f, 4.0f));
  ASSERT_EQ(journal.frame_times.size(), 1u) << "a steady frame time is written once";
}

TEST(CatchRecorder, ClicksAreJournalledOnlyFromOutsideTheFrame) {
  RecorderWorld w;
  Object& hud = w.world.create_object("HUD");
  Object& play = w.world.create_object("Play", &hud);
  auto& button = play.add_component<ui::Button>();
  Object& script = w.world.create_object("Script");
  w.frames(5);
  button.click();  // the player's tap, between frames 5 and 6
  script.add_component<Clicker>().button = &button;
  w.frames(3);
  const std::vector<CommandInput>& commands = w.recording().journal.commands;
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].kind, CommandInput::Kind::click);
  EXPECT_EQ(commands[0].path, "HUD/Play");
  EXPECT_EQ(commands[0].frame, 6u);
}

TEST(CatchRecorder, TheCatchIsTheFrameTheOwnerSpotsThePlayer) {
  RecorderWorld w;
  Object& owner = w.world.create_object("Neighbour");
  auto& search = owner.add_component<Searching_forPlayer>();
  search.Playerfound_distance = 6.0f;
  w.player.transform().set_position({1.0f, 1.0f, 2.0f});
  w.frames(10);
  EXPECT_FALSE(w.recording().last_catch);
  search.Spotted = true;
  w.frames(5);
  ASSERT_TRUE(w.recording().last_catch);
  EXPECT_EQ(w.recording().last_catch->frame, 11u);
  EXPECT_EQ(w.recording().last_catch->cause, CatchCause::owner);
  EXPECT_EQ(w.recording().last_catch->where, glm::vec3(1.0f, 1.0f, 2.0f));
  const FrameRecord* at_catch = w.recording().record_of(11);
  ASSERT_NE(at_catch, nullptr);
  EXPECT_EQ(at_catch->owners[0].alert, OwnerAlert::spotted);
  EXPECT_FLOAT_EQ(at_catch->owners[0].found_radius, 6.0f);
}

TEST(CatchRecorder, ASceneLoadStartsAFreshRecording) {
  RecorderWorld w;
  w.prefs.set_int("CompletedLevel", 4);
  w.frames(100);
  w.world.request_scene_load({2, "House2"}, [](World&) { return true; });
  w.frames(1);  // the load lands at the end of this frame
  EXPECT_EQ(w.recording().frames, 0u);
  EXPECT_TRUE(w.recording().ring.empty());
  EXPECT_EQ(w.recording().ring.capacity(), kReplayRingFrames) << "the ring's memory is kept, not reallocated";
  ASSERT_EQ(w.recording().prefs_at_load.size(), 1u);
  EXPECT_EQ(w.recording().prefs_at_load[0].key, "CompletedLevel");
  w.frames(1);
  EXPECT_EQ(w.recording().build_index, 2);
}

}  // namespace
}  // namespace hb
