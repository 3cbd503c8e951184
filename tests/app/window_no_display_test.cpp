// Without a display the window mode says so in one line, points to the headless runner and
// exits 1, rather than playing on in an invisible window.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "tests/platform/temp_dir.h"
#include "hb_test_paths.h"

namespace hb {
namespace {

TEST(WindowMode, WithoutADisplaySaysSoInOneLine) {
  test::TempDir dir;
  // The screenshot option makes a run that did find a display end by itself.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " +
                              std::string(HB_HOUSEBREAK_EXE) + " --data-dir " + dir.path().string() +
                              " --screenshot " + (dir / "shot.png").string() + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  const int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  EXPECT_NE(out.find("no display"), std::string::npos) << out;
  EXPECT_NE(out.find("housebreak sim"), std::string::npos) << out;
}

// A route's script is read before any window opens: a missing file is a wrong command line
// (status 2) even where there is no display to measure on.
TEST(WindowMode, AMissingRouteIsRefusedBeforeTheDisplayIsLookedFor) {
  test::TempDir dir;
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ASAN_OPTIONS=detect_leaks=0 " +
                              std::string(HB_HOUSEBREAK_EXE) + " --scene 1 --measure-route " +
                              (dir / "nowhere.sim").string() + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  std::array<char, 256> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
  const int status = pclose(pipe);
  EXPECT_EQ(WEXITSTATUS(status), 2) << out;
  EXPECT_NE(out.find("nowhere.sim\": cannot open the file"), std::string::npos) << out;
  EXPECT_EQ(out.find("no display"), std::string::npos) << out;
}

}  // namespace
}  // namespace hb
