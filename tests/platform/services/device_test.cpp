// Device services: only well-formed http and https links are opened (headless records them),
// reachability is a setting, vibrations are counted, memory is read from the machine, and
// quitting goes through the world.
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/services/device.h"
#include "tests/platform/temp_dir.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

// Checks the device services a world offers: opening links, reachability, vibration count, memory
// size and the request to quit. install_device puts the service into the world and returns a
// reference to it, so the world is declared first and outlives the uses made of it. By default an
// opened link is only recorded; the browser fixture installs the device in its other mode and
// catches the launch with a script of its own.
class DeviceTest : public ::testing::Test {
 protected:
  test::TestWorld tw;
  Device& device = install_device(tw.world);
};

TEST_F(DeviceTest, OnlyPlainHttpAndHttpsLinksAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.com/x?y=1", true},
      {"http://example.com", true},
      {"HTTPS://Example.com/Page#top", true},
      {"file:///etc/passwd", false},
      {"javascript:", false},
      {"javascript:alert(1)", false},
      {"https://a b", false},
      {"https://a\tb", false},
      {"https://a\nb", false},
      {"https://a\x7f" "b", false},
      {"https://caf\xC3\xA9.example", false},  // not percent-encoded
      {"https://a\\b", false},
      {"https://", false},
      {"https:///path", false},
      {"https://?q=1", false},
      {"http:example.com", false},
      {"ftp://example.com", false},
      {" https://example.com", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_openable_link(c.url), c.opened) << c.url;
    EXPECT_EQ(device.open_link(c.url), c.opened) << c.url;
  }
  // The list holds just the accepted addresses, in order and with their letter case kept.
  EXPECT_EQ(device.opened_links(), (std::vector<std::string>{"https://example.com/x?y=1", "http://example.com",
                                                             "HTTPS://Example.com/Page#top"}));
  // Length is limited too: this address has 20 + 2100 = 2120 characters, all of them allowed ones.
  EXPECT_FALSE(is_openable_link("https://example.com/" + std::string(2100, 'a')));
}

// A stand-in xdg-open on the PATH that writes down the arguments it was given.
class BrowserTest : public ::testing::Test {
 protected:
  BrowserTest() {
    const char* path = getenv("PATH");
    old_path_ = path ? path : "";
    // The script writes the argument count and the first argument to a temporary name and then
    // renames it. The waiting test looks only for the final name, so it cannot read a half-written
    // file.
    test::write_bytes(dir / "xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.args.tmp\" && mv \"$0.args.tmp\" \"$0.args\"\n");
    chmod((dir / "xdg-open").c_str(), 0755);
    // The folder goes in front of the old PATH, so this xdg-open is found before an installed one,
    // while the script can still find mv.
    setenv("PATH", (dir.path().string() + ":" + old_path_).c_str(), 1);
  }
  ~BrowserTest() override { setenv("PATH", old_path_.c_str(), 1); }

  std::string wait_for_arguments() {
    const auto args = dir / "xdg-open.args";
    // The launcher is a separate process, so its file appears some time after open_link returns.
    // The wait ends as soon as it does, or after 500 pauses of 10 ms, about 5 seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(args); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return test::read_bytes(args);
  }

  test::TempDir dir;
  std::string old_path_;
  test::TestWorld tw;
  Device& device = install_device(tw.world, LinkOpening::open_browser);
};

TEST_F(BrowserTest, TheAddressReachesTheBrowserAsOneArgumentUntouchedByAShell) {
  // A shell would split this address at ";", "&" and "|", expand $HOME and run the part in
  // backquotes. The expected count of 1 and the unchanged text show that none of that happened.
  const std::string url = "https://example.com/a;b&c=$HOME|`id`'\"*";
  ASSERT_TRUE(device.open_link(url));
  EXPECT_EQ(wait_for_arguments(), "1\n" + url + "\n");
  tw.frames(1);  // collects the finished launcher
  EXPECT_FALSE(device.open_link("file:///etc/passwd"));
}

TEST_F(DeviceTest, ReachabilityIsASettingThatStartsReachable) {
  EXPECT_TRUE(device.network_reachable());
  device.set_network_reachable(false);
  EXPECT_FALSE(tw.world.service<Device>()->network_reachable());
  // A second install must return the device already there; a new one would start reachable again
  // and leave the reference in the fixture behind.
  EXPECT_EQ(&install_device(tw.world), &device);  // one service per world, keeping its settings
  EXPECT_FALSE(device.network_reachable());
}

TEST_F(DeviceTest, VibrationsAreCounted) {
  device.vibrate();
  device.vibrate();
  EXPECT_EQ(device.vibration_count(), 2);
}

TEST_F(DeviceTest, QuitAsksTheWorld) {
  EXPECT_FALSE(tw.world.quit_requested());
  device.quit();
  EXPECT_TRUE(tw.world.quit_requested());
}

TEST(SystemMemory, ReadsMemTotalInMegabytes) {
  // The file counts in kB and the result is in units of 1024 kB, rounded down: 16318480 / 1024 is
  // a little over 15936.
  EXPECT_EQ(meminfo_total_mb("MemTotal:       16318480 kB\nMemFree:  1000 kB\n"), 15936);
  EXPECT_EQ(meminfo_total_mb("SwapTotal: 2048 kB\nMemTotal: 1048576 kB\n"), 1024);
  // The label must match from the start of its line, and the unit must be kB; otherwise there is
  // no value, not a zero.
  EXPECT_EQ(meminfo_total_mb("XMemTotal: 4096 kB\n"), std::nullopt);
  EXPECT_EQ(meminfo_total_mb("MemTotal: lots\n"), std::nullopt);
  EXPECT_EQ(meminfo_total_mb("MemTotal: 4096 MB\n"), std::nullopt);
  EXPECT_EQ(meminfo_total_mb(""), std::nullopt);
}

TEST_F(DeviceTest, MemoryComesFromTheMachineUnlessAnotherIsStoodIn) {
  const std::int64_t real = device.system_memory_mb();
  EXPECT_GT(real, 64);  // any machine that runs the tests
  EXPECT_EQ(real, read_system_memory_mb());
  device.set_system_memory_mb(1024);
  EXPECT_EQ(device.system_memory_mb(), 1024);
  device.set_system_memory_mb(std::nullopt);
  EXPECT_EQ(device.system_memory_mb(), real);
}

}  // namespace
}  // namespace hb
