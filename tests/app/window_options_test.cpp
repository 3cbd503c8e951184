// The window mode's command line: sizes, the screenshot and measuring modes, the measured
// route's script, and every wrong word refused with a message that names it.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/cli.h"
#include "app/window_main.h"
#include "hb_test_paths.h"
#include "tests/platform/temp_dir.h"

namespace hb::app {
namespace {

// Takes the list by value, so a test can hand it a braced list. The string views inside own no
// text; the callers here pass literals, which outlive the call.
WindowModeOptions parse(std::vector<std::string_view> words) { return parse_window_options(words); }

TEST(WindowOptions, DefaultsAndEveryOption) {
  const WindowModeOptions d = parse({});
  // An empty command line has to be accepted and leave the defaults in place.
  EXPECT_EQ(d.size, glm::ivec2(1280, 720));
  // The fields are joined with ||, so a failure here says that something was set but not which
  // option it was.
  EXPECT_FALSE(d.fullscreen || d.debug || d.screenshot || d.measure || d.measure_route || d.scene || d.data_dir ||
               d.script);

  // Mixes both spellings on purpose: "--data-dir=/tmp/hb" carries its value after the equals sign,
  // the other options take theirs from the next word.
  const WindowModeOptions o = parse({"--window", "1170x540", "--fullscreen", "--scene", "3", "--data-dir=/tmp/hb",
                                     "--screenshot", "out.png", "--after", "2.5", "--debug", "--script", "set_up.sim"});
  EXPECT_EQ(o.size, glm::ivec2(1170, 540));
  EXPECT_TRUE(o.fullscreen);
  EXPECT_TRUE(o.debug);
  EXPECT_EQ(o.scene, "3");
  EXPECT_EQ(o.data_dir, std::filesystem::path("/tmp/hb"));
  EXPECT_EQ(o.screenshot, std::filesystem::path("out.png"));
  EXPECT_DOUBLE_EQ(o.after, 2.5);
  EXPECT_EQ(o.script, std::filesystem::path("set_up.sim"));
  EXPECT_EQ(parse({"--measure", "5"}).measure, 5.0);
  const WindowModeOptions route = parse({"--scene", "4", "--measure-route=tests/scripts/house04_loot.sim"});
  EXPECT_EQ(route.measure_route, std::filesystem::path("tests/scripts/house04_loot.sim"));
  // The three run modes stay apart: asking for a measured route must not switch on the timed
  // measure or the screenshot as well.
  EXPECT_FALSE(route.measure || route.screenshot);
  EXPECT_TRUE(parse({"--help"}).help);
}

// One refused command line. The message is a fragment that has to occur somewhere in the error
// text, so wording around it may change without breaking the row.
struct BadWindowLine {
  std::vector<std::string_view> words;
  std::string message;
};

class BadWindowOptions : public ::testing::TestWithParam<BadWindowLine> {};

// Only UsageError counts as a refusal. Another exception type is not caught here and fails the
// test.
TEST_P(BadWindowOptions, AreRefusedNamingTheWord) {
  try {
    parse(GetParam().words);
    // Reached when the parser took the line; FAIL records that and returns from the test.
    FAIL() << "accepted";
  } catch (const UsageError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// Several rows guard against lenient number reading: "1170x540x2" and "1e3x720" both begin with
// digits that a parser stopping early would take. "nan" has its own row because it compares false
// with every number, so a plain "not above 0" test written as value <= 0 would let it pass. The
// "--scene 1 --scene=2" row shows that the two spellings count as the same option.
// HB_TEST_DATA_DIR is pasted between literals, so it must be a string literal naming an existing
// folder.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadWindowOptions,
    ::testing::Values(BadWindowLine{{"--window", "1170"}, "--window \"1170\""},
                      BadWindowLine{{"--window", "1170x"}, "--window \"1170x\""},
                      BadWindowLine{{"--window", "x540"}, "--window \"x540\""},
                      BadWindowLine{{"--window", "10x10"}, "64 to 8192"},
                      BadWindowLine{{"--window", "1170x540x2"}, "--window \"1170x540x2\""},
                      BadWindowLine{{"--window"}, "--window needs a value"},
                      BadWindowLine{{"--after", "1"}, "--after needs --screenshot"},
                      BadWindowLine{{"--screenshot", "a.png", "--after", "-1"}, "--after \"-1\""},
                      BadWindowLine{{"--screenshot", "a.png", "--after", "soon"}, "--after \"soon\""},
                      BadWindowLine{{"--screenshot", "a.png", "--measure", "3"}, "cannot be used together"},
                      BadWindowLine{{"--screenshot", ""}, "--screenshot needs a value"},
                      BadWindowLine{{"--measure-route", "r.sim", "--screenshot", "a.png"},
                                    "--measure-route and --screenshot cannot be used together"},
                      BadWindowLine{{"--measure", "3", "--measure-route", "r.sim"},
                                    "--measure-route and --measure cannot be used together"},
                      BadWindowLine{{"--measure-route"}, "--measure-route needs a value"},
                      BadWindowLine{{"--measure-route", ""}, "--measure-route needs a value"},
                      BadWindowLine{{"--script"}, "--script needs a value"},
                      BadWindowLine{{"--fullscreen=yes"}, "--fullscreen takes no value"},
                      BadWindowLine{{"--fps"}, "unknown option \"--fps\""},
                      BadWindowLine{{"--measure", "0"}, "--measure \"0\": a measure needs more than 0"},
                      BadWindowLine{{"--measure", "nan"}, "--measure \"nan\""},
                      BadWindowLine{{"--window", "1e3x720"}, "--window \"1e3x720\""},
                      BadWindowLine{{"--scene", "1", "--scene=2"}, "--scene given twice"},
                      BadWindowLine{{"--debug", "--debug"}, "--debug given twice"},
                      BadWindowLine{{"--screenshot", HB_TEST_DATA_DIR}, "--screenshot \"" HB_TEST_DATA_DIR "\": a folder"},
                      BadWindowLine{{"--script", HB_TEST_DATA_DIR}, "--script \"" HB_TEST_DATA_DIR "\": a folder"}));

// ---------------------------------------------------------------- the route's script

class RouteFile : public ::testing::Test {
 protected:
  // Each call writes the same route.sim and replaces what was there, so a path from an earlier
  // call then leads to the new text.
  std::filesystem::path write(const std::string& text) {
    const std::filesystem::path file = dir_ / "route.sim";
    // Binary mode keeps the byte count exact, which the size limit test relies on. The temporary
    // stream closes at the end of the statement, so the file is complete before its path is
    // returned.
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }
  // The message read_route refuses the file with; empty when it takes it.
  static std::string refusal(const std::filesystem::path& file) {
    try {
      read_route(file);
      return "";
    } catch (const UsageError& e) {
      return e.what();
    }
  }
  test::TempDir dir_;
};

TEST_F(RouteFile, AGoodScriptIsReadWhole) {
  const sim::Script route = read_route(write("# a walk\npress HUD/Play\nwait 2\nexpect scene 1\n"));
  ASSERT_EQ(route.steps.size(), 3u);
  EXPECT_EQ(route.steps.back().line, 4);
  EXPECT_TRUE(std::holds_alternative<sim::ExpectScene>(route.steps.back().command));
}

TEST_F(RouteFile, BadFilesAndLinesAreRefusedNamingTheFileAndTheLine) {
  const std::string missing = (dir_ / "nowhere.sim").string();
  EXPECT_EQ(refusal(missing), "--measure-route \"" + missing + "\": cannot open the file");
  // A folder gets the same message as a missing file. It needs its own check because on Linux a
  // folder can be opened for reading and fails only when it is read.
  EXPECT_EQ(refusal(dir_.path()), "--measure-route \"" + dir_.path().string() + "\": cannot open the file");

  const std::filesystem::path bad = write("wait 1\nframes five\nwait soon\n");
  const std::string message = refusal(bad);
  // A find result of 0 means the message starts with this text, not just that it contains it.
  EXPECT_EQ(message.find("--measure-route \"" + bad.string() + "\": line 2: "), 0u) << message;
  EXPECT_NE(message.find("\"five\""), std::string::npos) << message;
  EXPECT_NE(message.find("(and 1 more bad line)"), std::string::npos) << message;

  // 1 << 20 is 1,048,576 bytes, so this file is one byte over the limit. Its text is a single
  // comment line, which leaves the length as the only ground for refusing it.
  const std::filesystem::path huge = write(std::string((1 << 20) + 1, '#'));
  EXPECT_NE(refusal(huge).find("longer than 1 MiB"), std::string::npos) << refusal(huge);
  EXPECT_EQ(refusal(write(std::string(1 << 20, '#'))), "") << "exactly 1 MiB is still a script";
}

}  // namespace
}  // namespace hb::app
