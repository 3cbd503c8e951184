// The catch replay's rerun: a bot's capture played again from its journal lands on the same
// frame with the same poses, and a journal that lost an input does not.
#include "app/catch_rerun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/sim_runner.h"
#include "app/sim_script.h"
#include "house/outcomes/time_manager.h"
#include "house/replay/catch_recorder.h"
#include "state/game_manager.h"
#include "hb_test_paths.h"

namespace hb::app {
namespace {

namespace fs = std::filesystem;
const fs::path kScripts = fs::path(HB_TEST_DATA_DIR).parent_path() / "scripts";

std::string read_text(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Plays a house's bot as ctest does and keeps its engine, so its recording can be read.
struct PlayedBot {
  explicit PlayedBot(const std::string& scene, const std::string& script) : engine(EngineOptions{}) {
    EXPECT_TRUE(sim::load_start_scene(engine.world(), scene).empty());
    std::ostringstream report;
    outcome = sim::Runner(engine, report).run(sim::parse_script(read_text(kScripts / script)));
    EXPECT_TRUE(outcome.ok()) << report.str();
  }
  const CatchRecording& recording() { return engine.world().service<CatchRecorder>()->recording(); }
  CatchRerun rerun(const CatchRecording& r) { return rerun_catch(r, engine.content_dir(), engine.frame_time()); }

  Engine engine;
  sim::Outcome outcome;
};

// Every way a watcher ends a house: the owner's capture, the dog, the camera.
TEST(CatchRerun, ABotsCatchReplaysToTheSameFrameAndPlaces) {
  struct Case {
    const char* scene;
    const char* bot;
    CatchCause cause;
  };
  const Case cases[] = {
      {"1", "house01_caught.sim", CatchCause::owner},
      {"3", "house03_caught.sim", CatchCause::owner},
      {"5", "house05_dog.sim", CatchCause::detector},
      {"7", "house07_cctv.sim", CatchCause::detector},
  };
  for (const Case& c : cases) {
    PlayedBot bot(c.scene, c.bot);
    const CatchRecording& recording = bot.recording();
    ASSERT_TRUE(recording.last_catch) << c.bot;
    EXPECT_EQ(recording.last_catch->cause, c.cause) << c.bot;
    const CatchRerun rerun = bot.rerun(recording);
    EXPECT_TRUE(rerun.matches(0.01f)) << c.bot << ": " << rerun.describe();
    // The catch comes after a walk through the house: the poses compared are the end of a
    // real journey, not the start position twice.
    EXPECT_GT(rerun.live_frame, 600u) << c.bot;
  }
}

// Each fault a journal could have: the rerun must not pass it off as the same catch.
TEST(CatchRerun, AJournalMissingAnInputIsNoLongerTheSameCatch) {
  PlayedBot bot("1", "house01_caught.sim");
  struct Case {
    const char* what;
    void (*damage)(CatchRecording&);
  };
  const Case cases[] = {
      {"the first turn", [](CatchRecording& r) { r.journal.looks.erase(r.journal.looks.begin() + 1); }},
      {"a walk", [](CatchRecording& r) { r.journal.sticks.erase(r.journal.sticks.begin() + 2); }},
      {"the objective panel's PLAY", [](CatchRecording& r) {
         std::erase_if(r.journal.commands, [](const CommandInput& c) { return c.kind == CommandInput::Kind::click; });
       }},
  };
  for (const Case& c : cases) {
    CatchRecording damaged = bot.recording();
    c.damage(damaged);
    const CatchRerun rerun = bot.rerun(damaged);
    EXPECT_FALSE(rerun.matches(0.01f)) << "without " << c.what << ": " << rerun.describe();
  }
}

// The rerun's house stores its own instances in the game's static values; the live house must
// find its own again afterwards, or a bot that checks its replay plays on against nothing.
TEST(CatchRerun, LeavesTheLiveHousesStaticValuesAsTheyWere) {
  PlayedBot bot("1", "house01_caught.sim");
  TimeManager* timer = TimeManager::instance.get();
  ASSERT_NE(timer, nullptr);
  GameManager::gameStart = true;  // whatever the live house holds, it gets back
  ASSERT_TRUE(bot.rerun(bot.recording()).matches(0.01f));
  EXPECT_EQ(TimeManager::instance.get(), timer);
  EXPECT_TRUE(GameManager::gameStart);
  GameManager::gameStart = false;
}

TEST(CatchRerun, SaysWhyWhenThereIsNothingToRerun) {
  PlayedBot bot("1", "house01_loot.sim");
  EXPECT_FALSE(bot.recording().last_catch);
  const CatchRerun rerun = bot.rerun(bot.recording());
  EXPECT_FALSE(rerun.matches(1.0f));
  EXPECT_EQ(rerun.problem, "nothing was caught since the scene was loaded");

  CatchRecording stopped = bot.recording();
  stopped.last_catch = CatchMoment{stopped.frames, 0.0, CatchCause::owner, glm::vec3(0.0f)};
  stopped.journal.complete = false;
  EXPECT_NE(bot.rerun(stopped).problem.find("ceiling"), std::string::npos);
}

}  // namespace
}  // namespace hb::app
