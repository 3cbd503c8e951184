// The window mode's command line: sizes, the screenshot and measuring modes, and every
// wrong word refused with a message that names it.
#include <gtest/gtest.h>

#include <vector>

#include "app/cli.h"
#include "app/window_main.h"
#include "hb_test_paths.h"

namespace hb::app {
namespace {

WindowModeOptions parse(std::vector<std::string_view> words) { return parse_window_options(words); }

TEST(WindowOptions, DefaultsAndEveryOption) {
  const WindowModeOptions d = parse({});
  EXPECT_EQ(d.size, glm::ivec2(1280, 720));
  EXPECT_FALSE(d.fullscreen || d.debug || d.screenshot || d.measure || d.scene || d.data_dir || d.script);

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
  EXPECT_TRUE(parse({"--help"}).help);
}

struct BadWindowLine {
  std::vector<std::string_view> words;
  std::string message;
};

class BadWindowOptions : public ::testing::TestWithParam<BadWindowLine> {};

TEST_P(BadWindowOptions, AreRefusedNamingTheWord) {
  try {
    parse(GetParam().words);
    FAIL() << "accepted";
  } catch (const UsageError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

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

}  // namespace
}  // namespace hb::app
