// The housebreak command line: wrong values are one line and exit 2, the sim command's store
// stays in memory unless a folder is named, a damaged save is set aside, and the small
// commands (events, check-scenes, help, version) do what they say. The window mode's own
// options are tested with the window.
#include "app/commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/headless/event_log.h"
#include "platform/backend/sqlite/sqlite_prefs.h"
#include "platform/core/registry.h"
#include "tests/platform/read_only_path.h"
#include "tests/platform/temp_dir.h"
#include "hb_test_paths.h"

namespace hb::app {
namespace {

namespace fs = std::filesystem;

// Runs the command line inside the test process: run_words hands a list of words and a string for
// standard input to run, and returns the exit status with both output streams as text. One table
// of bad command lines shares a single parameterized test; the tests after it take help, version,
// sim, events and check-scenes in turn. Tests that write files do so in temporary folders, and a
// store or log prepared for a run is filled in an inner block, so it is closed before the command
// opens it. Warnings that reach the process's own stderr, not the stream passed in, are captured
// around the run.
const std::string kSimContent = std::string(HB_TEST_DATA_DIR) + "/sim";

// The starting status of -1 matches none of the statuses expected below (0, 1 and 2), so a result
// nobody filled in cannot pass for a real exit.
struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// The default standard input is empty, so a test has to pass text here for "--script -" to have
// any lines to run.
Ran run_words(std::vector<std::string> words, const std::string& stdin_text = {}) {
  // These views point into the strings of words, which is a by-value parameter and so outlives the
  // call to run. Building them from a temporary list would leave them dangling.
  std::vector<std::string_view> args(words.begin(), words.end());
  std::istringstream in(stdin_text);
  std::ostringstream out;
  std::ostringstream err;
  Ran ran;
  ran.status = run(args, Io{in, out, err});
  ran.out = out.str();
  ran.err = err.str();
  return ran;
}

// The names field is searched for as a substring, so a row may give only the tail of a message
// when the full path depends on where the test data lies.
struct BadCommandLine {
  std::vector<std::string> words;
  std::string names;  // the option and value the one line must name
};

class WrongCommandLine : public ::testing::TestWithParam<BadCommandLine> {};

// Exactly one newline together with the fixed prefix means one complete line and no usage text
// after it. The empty output stream shows the refusal came before the command printed anything.
TEST_P(WrongCommandLine, IsOneLineNamingOptionAndValueAndExitsTwo) {
  const Ran ran = run_words(GetParam().words);
  EXPECT_EQ(ran.status, 2);
  EXPECT_TRUE(ran.err.starts_with("housebreak: ")) << ran.err;
  EXPECT_EQ(std::count(ran.err.begin(), ran.err.end(), '\n'), 1) << ran.err;
  EXPECT_NE(ran.err.find(GetParam().names), std::string::npos) << ran.err;
  EXPECT_EQ(ran.out, "") << "nothing ran";
}

INSTANTIATE_TEST_SUITE_P(
    Options, WrongCommandLine,
    ::testing::Values(BadCommandLine{{"sim", "--dt", "abc"}, "--dt \"abc\""},
                      BadCommandLine{{"sim", "--dt", "-1"}, "--dt \"-1\""},
                      BadCommandLine{{"sim", "--dt", "0"}, "--dt \"0\""},
                      BadCommandLine{{"sim", "--dt=2"}, "--dt \"2\""},
                      BadCommandLine{{"sim", "--dt", "1/60"}, "--dt \"1/60\""},
                      BadCommandLine{{"sim", "--seed", "x"}, "--seed \"x\""},
                      BadCommandLine{{"sim", "--seed", "-3"}, "--seed \"-3\""},
                      BadCommandLine{{"sim", "--seed", "99999999999999999999"}, "--seed \"99999999999999999999\""},
                      BadCommandLine{{"sim", "--now", "2026-13-40"}, "--now \"2026-13-40\""},
                      BadCommandLine{{"sim", "--now", "tomorrow"}, "--now \"tomorrow\""},
                      BadCommandLine{{"sim", "--dump", "everything"}, "--dump \"everything\""},
                      BadCommandLine{{"sim", "--frobnicate"}, "unknown option \"--frobnicate\""},
                      BadCommandLine{{"sim", "stray"}, "unexpected word \"stray\""},
                      BadCommandLine{{"sim", "--dt"}, "--dt needs a value"},
                      BadCommandLine{{"sim", "--dt", "--seed", "3"}, "--dt needs a value"},
                      BadCommandLine{{"sim", "--scene", ""}, "--scene needs a value"},
                      BadCommandLine{{"sim", "--script", "/no/such/dir/x.sim"}, "--script \"/no/such/dir/x.sim\""},
                      BadCommandLine{{"sim", "--script", "/dev/zero"}, "--script \"/dev/zero\": longer than 1048576 bytes"},
                      BadCommandLine{{"sim", "--data-dir", "/proc/housebreak-cannot"}, "/proc/housebreak-cannot"},
                      BadCommandLine{{"events", "--data-dir"}, "--data-dir needs a value"},
                      BadCommandLine{{"events", "--verbose"}, "unknown option \"--verbose\""},
                      BadCommandLine{{"check-scenes", "--content"}, "--content needs a value"},
                      BadCommandLine{{"--data-dir"}, "--data-dir needs a value"},
                      BadCommandLine{{"--frobnicate"}, "unknown option \"--frobnicate\""},
                      BadCommandLine{{"play"}, "unknown command \"play\""},
                      BadCommandLine{{"--version", "--data-dir"}, "unexpected word \"--data-dir\" after --version"},
                      BadCommandLine{{"sim", "--dt", "nan"}, "--dt \"nan\""},
                      BadCommandLine{{"sim", "--dt", "1e999"}, "--dt \"1e999\""},
                      BadCommandLine{{"sim", "--seed", "1e3"}, "--seed \"1e3\""},
                      BadCommandLine{{"sim", "--now", "2026-01-01T09:00:00+99:00"}, "--now \"2026-01-01T09:00:00+99:00\""},
                      BadCommandLine{{"sim", "--dt", "0.1", "--dt=0.2"}, "--dt given twice"},
                      BadCommandLine{{"sim", "--scene", "1", "--scene", "2"}, "--scene given twice"},
                      BadCommandLine{{"sim", "--content", "/no/such/content"}, "--content \"/no/such/content\": no such folder"},
                      BadCommandLine{{"sim", "--content", kSimContent + "/scenes/lobby.json"}, "lobby.json\": not a folder"},
                      BadCommandLine{{"sim", "--script", kSimContent}, "--script \"" + kSimContent + "\": a folder"},
                      BadCommandLine{{"sim", "--data-dir", kSimContent + "/scenes/lobby.json"}, "lobby.json\": it exists and is not a folder"},
                      BadCommandLine{{"check-scenes", "--content", "/no/such/content"}, "--content \"/no/such/content\": no such folder"},
                      BadCommandLine{{"check-scenes", "--content", kSimContent, "--content", kSimContent}, "--content given twice"},
                      BadCommandLine{{"events", "--data-dir", "/no/such/data"}, "--data-dir \"/no/such/data\": no such folder"},
                      BadCommandLine{{"events", "--data-dir", kSimContent + "/scenes/lobby.json"}, "lobby.json\": not a folder"},
                      BadCommandLine{{"--data-dir", kSimContent + "/scenes/lobby.json"}, "lobby.json\": it exists and is not a folder"}));

// Help is matched by one fragment for each text, so the wording around it may change, but the
// version is compared whole and this string must change with it.
TEST(CommandLine, HelpAndVersionExitZero) {
  const Ran help = run_words({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("housebreak sim [options]"), std::string::npos);
  const Ran sim_help = run_words({"sim", "--help"});
  EXPECT_EQ(sim_help.status, 0);
  EXPECT_NE(sim_help.out.find("expect field PATH COMPONENT FIELD VALUE"), std::string::npos);
  EXPECT_EQ(run_words({"--version"}).out, "housebreak 0.1\n");
}

// ---------------------------------------------------------------- sim

TEST(SimCommand, ExitStatusFollowsTheExpectations) {
  // A script named "-" is read from standard input. One expectation holds and none fail, which
  // gives status 0; the set line is not counted in the tally.
  const Ran good = run_words({"sim", "--script", "-"}, "pref set int Cash 3\nexpect pref int Cash 3\n");
  EXPECT_EQ(good.status, 0) << good.out << good.err;
  EXPECT_TRUE(good.out.ends_with("1 passed, 0 failed\n")) << good.out;
  // Each run starts with a new store in memory, so the Cash set by the run above is gone and the
  // same expectation now fails.
  const Ran bad = run_words({"sim", "--script", "-"}, "expect pref int Cash 3\n");
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(bad.out.ends_with("0 passed, 1 failed\n")) << bad.out;
  // A press on an object that does not exist ends in status 1 though no expectation was counted,
  // so a tally of 0 failed does not by itself mean success.
  const Ran stopped = run_words({"sim", "--script", "-"}, "press Nowhere\n");
  EXPECT_EQ(stopped.status, 1);
  EXPECT_TRUE(stopped.out.ends_with("0 passed, 0 failed\n")) << stopped.out;
  // A script that cannot be parsed gives 1, not 2, because the command line itself was right. The
  // error goes to the output stream with the script's line number.
  const Ran unparsed = run_words({"sim", "--script", "-"}, "hop\n");
  EXPECT_EQ(unparsed.status, 1);
  EXPECT_NE(unparsed.out.find("error line 1: hop: unknown command \"hop\""), std::string::npos) << unparsed.out;
}

TEST(SimCommand, AScriptMayHoldOneMebibyteAndNoMore) {
  constexpr std::size_t kLimit = 1 << 20;
  std::string script = "pref set int Cash 3\nexpect pref int Cash 3\n";
  // The two commands take 43 bytes, so 1048532 '#' characters and one newline bring the script to
  // exactly 1048576. The filler is one long comment line, which leaves the tally at a single
  // expectation.
  script.append(kLimit - script.size() - 1, '#').push_back('\n');
  ASSERT_EQ(script.size(), kLimit);
  const Ran whole = run_words({"sim", "--script", "-"}, script);
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_TRUE(whole.out.ends_with("1 passed, 0 failed\n")) << whole.out;

  // One more newline makes 1048577 bytes. The script is refused as a whole with status 2, although
  // the extra line is blank and all the commands lie within the limit.
  const Ran longer = run_words({"sim", "--script", "-"}, script + "\n");
  EXPECT_EQ(longer.status, 2);
  EXPECT_EQ(longer.err, "housebreak: --script \"-\": longer than 1048576 bytes (1 MiB), the most a script may hold\n");
  EXPECT_EQ(longer.out, "") << "nothing ran";
}

TEST(SimCommand, RunsTheSceneGivenByIndexNameOrFile) {
  // All three forms name the same scene, so one script has to pass for each of them; the last is a
  // path to the file itself.
  for (const std::string& scene : std::vector<std::string>{"0", "SimLobby", kSimContent + "/scenes/lobby.json"}) {
    // The scene answers to its name and to its index however it was chosen, even when loaded by
    // path. The expected text "Burglar Bill" holds a space, so the value runs to the end of the
    // line.
    const Ran ran = run_words({"sim", "--content", kSimContent, "--scene", scene, "--script", "-"},
                              "expect scene SimLobby\nexpect scene 0\n"
                              "press HUD/Fill\nexpect field HUD/Name InputField text Burglar Bill\n");
    EXPECT_EQ(ran.status, 0) << scene << ": " << ran.out << ran.err;
  }
  // A scene name can only be judged once the content is at hand, so an unknown one gives status 1,
  // unlike the malformed options that give 2.
  const Ran missing = run_words({"sim", "--content", kSimContent, "--scene", "House07"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("--scene \"House07\": the scene was refused"), std::string::npos) << missing.err;
}

TEST(SimCommand, DumpsPrefsAndTreeAsJsonAfterTheSummary) {
  // Unlike --scene or --dt, --dump may be given more than once, and the values add up: both parts
  // land in one JSON object.
  const Ran ran = run_words({"sim", "--content", kSimContent, "--scene", "1", "--dump", "prefs", "--dump", "tree",
                             "--script", "-"},
                            "pref set int Cash 12\npref set string Name Bo\n");
  ASSERT_EQ(ran.status, 0) << ran.err;
  const std::string summary = "0 passed, 0 failed\n";
  const std::size_t json_at = ran.out.find(summary);
  ASSERT_NE(json_at, std::string::npos);
  // Everything after the summary is parsed, so any stray text behind the JSON would make the parse
  // throw and fail the test.
  const Json dump = Json::parse(ran.out.substr(json_at + summary.size()));
  EXPECT_EQ(dump["prefs"], (Json{{"Cash", 12}, {"Name", "Bo"}}));
  // The tree is an array of root objects with their children nested. Inactive objects are listed
  // too: Lamp appears with active false.
  const Json& room = dump["tree"].at(0);
  EXPECT_EQ(room["name"], "Room");
  EXPECT_EQ(room["active"], true);
  EXPECT_EQ(room["children"].at(0)["name"], "Lamp");
  EXPECT_EQ(room["children"].at(0)["active"], false);
  EXPECT_EQ(room["position"], (Json{0.0, 0.0, 0.0}));
}

// A run chained after another starts at the clock the first one stopped at: the dump must
// be the start plus exactly the frames played, offset kept.
TEST(SimCommand, DumpsTheClockWhereTheScriptLeftIt) {
  // The script plays 90 seconds and then 3 frames of 0.5, which is 91.5 seconds. From 23:59:00
  // that crosses midnight to 00:00:31.5 on the next day, so the date has to roll over while the
  // +01:00 offset stays.
  const Ran ran = run_words({"sim", "--content", kSimContent, "--scene", "1", "--now", "2026-05-01T23:59:00+01:00",
                             "--dt", "0.5", "--dump", "clock", "--script", "-"},
                            "wait 90\nframes 3\n");
  ASSERT_EQ(ran.status, 0) << ran.err;
  // The summary line holds no brace, so the first one found opens the dump.
  const std::size_t json_at = ran.out.find("{");
  ASSERT_NE(json_at, std::string::npos) << ran.out;
  const Json dump = Json::parse(ran.out.substr(json_at));
  EXPECT_EQ(dump, (Json{{"clock", "2026-05-02T00:00:31.5000000+01:00"}}));
}

TEST(SimCommand, NeverTouchesTheDefaultDataFolderUnlessNamed) {
  test::TempDir home;
  const char* old_xdg = std::getenv("XDG_DATA_HOME");
  // The text is copied before setenv, which may invalidate the pointer from getenv. After that the
  // pointer only tells whether the variable was set at all.
  const std::string saved = old_xdg ? old_xdg : "";
  setenv("XDG_DATA_HOME", home.path().c_str(), 1);
  const Ran ran = run_words({"sim", "--script", "-"}, "pref set int Cash 5\nframes 3\n");
  // The variable is put back before anything is checked, so later tests see the original
  // environment. Unset and empty are different states, hence the two branches.
  if (old_xdg) {
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  } else {
    unsetenv("XDG_DATA_HOME");
  }
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_TRUE(fs::is_empty(home.path())) << "sim wrote into the player's data folder";
}

TEST(SimCommand, KeepsTheStoreInTheNamedDataFolderAcrossRuns) {
  test::TempDir dir;
  // The two runs share nothing but the folder, so the second can only find Cash at 70 if the first
  // wrote it to disk before returning.
  EXPECT_EQ(run_words({"sim", "--data-dir", dir.path().string(), "--script", "-"}, "pref set int Cash 70\n").status, 0);
  EXPECT_TRUE(fs::exists(dir / std::string(kPrefsFileName)));
  const Ran again = run_words({"sim", "--data-dir", dir.path().string(), "--script", "-"}, "expect pref int Cash 70\n");
  EXPECT_EQ(again.status, 0) << again.out << again.err;
}

TEST(SimCommand, ADamagedSaveIsSetAsideSaidOnStderrAndPlayStartsFresh) {
  test::TempDir dir;
  const std::string damage = "this is not a database, it is a note about one";
  test::write_bytes(dir / std::string(kPrefsFileName), damage);
  // The warning about the store goes to the process's stderr and not to the stream in Io, so it
  // has to be captured here; ran.err would not show it.
  testing::internal::CaptureStderr();
  // A missing key does not count as 0 for an expectation, so the first line fails and the status
  // is 1. That failure is the proof that nothing was read from the damaged file.
  const Ran ran = run_words({"sim", "--data-dir", dir.path().string(), "--script", "-"},
                            "expect pref int Cash 0\npref set int Cash 1\n");
  const std::string stderr_text = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ran.status, 1) << "the fresh store has no Cash";
  EXPECT_NE(stderr_text.find(std::string(kPrefsFileName)), std::string::npos) << stderr_text;
  // The damaged bytes are kept in a file beside the new store, never overwritten.
  bool kept = false;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    // The file set aside is recognised by its bytes, not by its name, so this test does not depend
    // on how it is named.
    if (entry.path().filename() != kPrefsFileName && test::read_bytes(entry.path()) == damage) kept = true;
  }
  EXPECT_TRUE(kept);
}

// A hand-edited save: the value out of range is put right with one warning naming its key,
// before any script line reads it, and the rest of the save plays on untouched.
TEST(SimCommand, AHandEditedSaveValueIsClampedWithOneWarningAndTheRestKept) {
  test::TempDir dir;
  {
    // The store has to be closed by the end of this block before the command opens the same
    // database file.
    SqlitePrefsOpen opened = SqlitePrefs::open(dir / std::string(kPrefsFileName));
    opened.store->set_int("Cash", -50);
    opened.store->set_int("XP", 120);
    opened.store->set_string("nameOfPlayer", "Bo");
  }
  testing::internal::CaptureStderr();
  // Here "Cash 0" passes, unlike after a damaged save, because the key exists and -50 was raised
  // to 0. XP and the name show that the other keys came through unchanged.
  const Ran ran = run_words({"sim", "--data-dir", dir.path().string(), "--script", "-"},
                            "expect pref int Cash 0\nexpect pref int XP 120\nexpect pref string nameOfPlayer Bo\n");
  const std::string stderr_text = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ran.status, 0) << ran.out;
  // Counting newlines also catches a warning about a key that was in range, since the two good
  // values must add no line.
  EXPECT_EQ(std::count(stderr_text.begin(), stderr_text.end(), '\n'), 1) << stderr_text;
  EXPECT_NE(stderr_text.find("\"Cash\" held -50"), std::string::npos) << stderr_text;
}

// A data folder the game cannot write (a read-only disk or folder) used to stop the run; it
// plays on from the saved values in memory, says so once, and writes nothing there.
TEST(SimCommand, AReadOnlyDataFolderPlaysInMemoryFromTheSavedValuesAndSaysSoOnce) {
  test::TempDir dir;
  {
    SqlitePrefsOpen opened = SqlitePrefs::open(dir / std::string(kPrefsFileName));
    opened.store->set_int("Cash", 5);
  }
  std::vector<std::string> before;
  // Each entry joins path and contents, so the later comparison notices a changed file as well as
  // one added or removed, such as a database journal.
  for (const auto& entry : fs::directory_iterator(dir.path())) before.push_back(entry.path().string() + "=" + test::read_bytes(entry.path()));
  // The folder is locked only after the store has been filled and its files read, since filling it
  // needs write access.
  test::ReadOnlyPath read_only(dir.path());
  // Where the folder stays writable the run would simply save and no warning would come, so the
  // test is skipped instead of failing.
  if (!read_only.holds()) GTEST_SKIP() << "cannot make a folder read-only here";
  testing::internal::CaptureStderr();
  // Two writes follow the first read, so a warning given for each write would show as more than
  // one line. Reading 7 back proves that the values still change in memory.
  const Ran ran = run_words({"sim", "--data-dir", dir.path().string(), "--script", "-"},
                            "expect pref int Cash 5\npref set int Cash 6\npref set int Cash 7\nexpect pref int Cash 7\n");
  const std::string stderr_text = testing::internal::GetCapturedStderr();
  EXPECT_EQ(ran.status, 0) << ran.out << stderr_text;
  EXPECT_EQ(std::count(stderr_text.begin(), stderr_text.end(), '\n'), 1) << stderr_text;
  EXPECT_NE(stderr_text.find("progress will not be saved this run"), std::string::npos) << stderr_text;
  std::vector<std::string> after;
  for (const auto& entry : fs::directory_iterator(dir.path())) after.push_back(entry.path().string() + "=" + test::read_bytes(entry.path()));
  EXPECT_EQ(after, before);
}

// ---------------------------------------------------------------- events and check-scenes

TEST(EventsCommand, PrintsTheLogOfTheNamedFolder) {
  test::TempDir dir;
  // A folder without a log gets a plain sentence on the output stream that names the folder, not
  // an error.
  EXPECT_EQ(run_words({"events", "--data-dir", dir.path().string()}).out,
            "no events recorded in " + dir.path().string() + " yet\n");
  {
    // The log keeps a pointer to the clock, so the clock is declared first and is destroyed last.
    FixedClock clock;
    EventLogAnalytics log(dir.path(), &clock);
    log.design_event("House Mode Level Started  3");
    log.design_event("Shop Open");
  }
  const Ran ran = run_words({"events", "--data-dir", dir.path().string()});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_NE(ran.out.find("House Mode Level Started  3"), std::string::npos) << ran.out;
  // Events are printed in the order they were recorded, and the two spaces before the 3 survive
  // the way through the file.
  EXPECT_LT(ran.out.find("House Mode Level Started  3"), ran.out.find("Shop Open"));
}

TEST(EventsCommand, ADamagedLineIsNamedAndTheRestPrinted) {
  test::TempDir dir;
  {
    FixedClock clock;
    EventLogAnalytics log(dir.path(), &clock);
    log.design_event("Good Event");
  }
  std::string bytes = test::read_bytes(dir / std::string(kEventLogFileName));
  test::write_bytes(dir / std::string(kEventLogFileName), bytes + "no tab on this line\n");
  const Ran ran = run_words({"events", "--data-dir", dir.path().string()});
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.out.find("Good Event"), std::string::npos);
  EXPECT_NE(ran.err.find(":2:"), std::string::npos) << ran.err;
}

TEST(EventsCommand, AFolderWhereTheLogShouldBeIsAProblemNotAnEmptyLog) {
  test::TempDir dir;
  // A folder under the log's own name exists but cannot be read as a file. It must not be reported
  // like a log that has not been started, so the status is 1.
  fs::create_directory(dir / std::string(kEventLogFileName));
  const Ran ran = run_words({"events", "--data-dir", dir.path().string()});
  EXPECT_EQ(ran.status, 1);
  EXPECT_NE(ran.err.find(std::string(kEventLogFileName) + ": a folder stands where the event log should be"),
            std::string::npos)
      << ran.err;
}

TEST(CheckScenesCommand, PassesGoodContentAndNamesEachProblem) {
  // The broken folder lies inside this one, yet the count is 0 problems, so the check does not
  // pick up its files from here.
  const Ran good = run_words({"check-scenes", "--content", kSimContent});
  EXPECT_EQ(good.status, 0) << good.out;
  EXPECT_NE(good.out.find("0 problems"), std::string::npos);
  // Problems are printed on the output stream, each findable by file and line, object path or
  // offending name, and one run reports them all instead of stopping at the first.
  const Ran bad = run_words({"check-scenes", "--content", kSimContent + "/broken"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("broken.json:5:"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("Hall/Door"), std::string::npos) << bad.out;
  EXPECT_NE(bad.out.find("NoSuchDoor"), std::string::npos) << bad.out;
}

}  // namespace
}  // namespace hb::app
