// The design-event log: names come back exactly as sent (blanks, tabs and newlines included),
// every event is on disk the moment it is sent, and a damaged file is reported line by line
// while the rest of it still reads.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/analytics.h"
#include "platform/backend/headless/event_log.h"
#include "platform/backend/headless/memory_analytics.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {
namespace fs = std::filesystem;

// Gives each test a folder of its own and a clock that stands still unless it is moved. The
// process id and the test's name in the path keep parallel runs from sharing a log.
class EventLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() /
             ("hb_event_log_" + std::to_string(::getpid()) + "_" + info->name());
    // Clears what an earlier run with the same path may have left, as the log appends and old
    // lines would spoil the counts.
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Five hours ahead of UTC and shortly after midnight, so the UTC stamp falls on the day
    // before: 21:17:09.123Z on the 17th. Mixing up local time and UTC changes even the date.
    clock.set_iso("2026-12-18T02:17:09.123+05:00");
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path log_path() const { return folder / kEventLogFileName; }

  // Opened as binary, so the text is compared byte for byte with no newline translation.
  std::string file_text() const {
    std::ifstream in(log_path(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Replaces the whole file, so a test can plant damaged contents before a log is opened on it.
  void write_file(const std::string& text) const {
    std::ofstream out(log_path(), std::ios::binary);
    out << text;
  }

  fs::path folder;
  FixedClock clock;
};

TEST_F(EventLogTest, AwkwardNamesComeBackExactlyOneLineEach) {
  const std::vector<std::string> names = {
      "House Mode Level Started  3",  // two blanks before the number
      "House Mode Level Started  ",   // and a bare prefix keeps its trailing blanks
      "a\ttab", "a\nnewline", "a\r\nwindows end", "back\\slash and \\t literally", "", "Game Launched",
  };
  EventLogAnalytics log(folder, &clock);
  log.initialise();
  for (const std::string& name : names) log.design_event(name);

  const std::string text = file_text();
  // Eight names must give exactly eight newlines, although two of the names contain one: a newline
  // inside a name has to be written as an escape.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(names.size()));

  std::string error;
  const std::vector<EventRecord> records = read_event_log(log_path(), &error);
  // The empty name must not count as damage either. Its line still has a time and a tab, unlike a
  // blank line.
  EXPECT_EQ(error, "");
  ASSERT_EQ(records.size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(records[i].name, names[i]) << "event " << i;
    EXPECT_EQ(records[i].time, "2026-12-17T21:17:09.123Z") << "stamped in UTC, not local time";
  }
}

TEST_F(EventLogTest, EachEventIsOnDiskAtOnceAndLaterRunsAppend) {
  {
    // The inner scope closes the first log before the second opens, as two runs of the game would.
    EventLogAnalytics first(folder, &clock);
    first.design_event("Game Launched");
    // Still open: a crash now must not lose the line.
    EXPECT_EQ(file_text(), "2026-12-17T21:17:09.123Z\tGame Launched\n");
  }
  // Moves the second stamp from 21:17 to 21:18, so the two records show which run wrote them.
  clock.advance_seconds(60);
  EventLogAnalytics second(folder, &clock);
  second.design_event("DailyRewardClaimed");

  // The error text is optional: a caller that does not want it passes null.
  const std::vector<EventRecord> records = read_event_log(log_path(), nullptr);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], (EventRecord{"2026-12-17T21:17:09.123Z", "Game Launched"}));
  EXPECT_EQ(records[1], (EventRecord{"2026-12-17T21:18:09.123Z", "DailyRewardClaimed"}));
}

TEST_F(EventLogTest, DamagedLinesAreNamedAndSkippedWhileTheRestReads) {
  write_file(
      "2026-01-01T09:00:00.000Z\tGame Launched\n"         // 1 good
      "2026-01-01T09:00:01.000Z House Mode Reset Game\n"  // 2 no tab
      "yesterday\tHouse Mode Level Started  1\n"          // 3 bad time
      "2026-01-01T09:00:03.000Z\tbad \\q escape\n"        // 4 unknown escape
      "2026-01-01T09:00:04.000Z\tends in \\\n"            // 5 lone backslash
      "\n"                                                // 6 empty
      "2026-01-01T09:00:06.000Z\tHouse Mode Level Completed  1\n"  // 7 good
      "2026-01-01T09:00:07.000Z\tcut sho");                        // 8 torn by a crash

  std::string error;
  const std::vector<EventRecord> records = read_event_log(log_path(), &error);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name, "Game Launched");
  EXPECT_EQ(records[1].name, "House Mode Level Completed  1");

  // A report starts with the path, a colon, the line number counted from 1, and another colon.
  // Searching for the whole prefix keeps digits elsewhere in the text from matching.
  const std::string where = log_path().string() + ":";
  for (int line : {2, 3, 4, 5, 6, 8}) {
    EXPECT_NE(error.find(where + std::to_string(line) + ": "), std::string::npos) << "line " << line << "\n" << error;
  }
  // The good lines must not be mentioned at all, so a reader of the report can rely on the numbers
  // in it.
  for (int line : {1, 7}) {
    EXPECT_EQ(error.find(where + std::to_string(line) + ": "), std::string::npos) << "line " << line << "\n" << error;
  }
  EXPECT_NE(error.find("no tab"), std::string::npos);
  EXPECT_NE(error.find("\"yesterday\""), std::string::npos);
}

TEST_F(EventLogTest, ATornLastLineIsFencedOffBeforeTheNextAppend) {
  // The fragment has a valid time and a tab, so it could pass for an event called "House Mo". What
  // gives it away is the missing newline.
  write_file("2026-01-01T09:00:00.000Z\tGame Launched\n2026-01-01T09:00:01.000Z\tHouse Mo");
  EventLogAnalytics log(folder, &clock);
  log.design_event("DailyRewardClaimed");

  std::string error;
  const std::vector<EventRecord> records = read_event_log(log_path(), &error);
  // Two records, not three: the fragment is still recognised as cut short after the append, and
  // the new event stands on a line of its own.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].name, "DailyRewardClaimed") << "the new event must not be glued to the fragment";
  EXPECT_NE(error.find(log_path().string() + ":2: cut short"), std::string::npos) << error;
}

TEST_F(EventLogTest, AMissingFileReadsAsNoRecordsAndSaysWhere) {
  std::string error;
  EXPECT_TRUE(read_event_log(log_path(), &error).empty());
  EXPECT_NE(error.find(log_path().string()), std::string::npos);
}

TEST_F(EventLogTest, AnUnusableFolderDropsEventsQuietlyAndRecoversWhenItAppears) {
  const fs::path later = folder / "not yet";
  EventLogAnalytics log(later, &clock);
  // Initialising does not create the missing folder, and the event sent next is dropped rather
  // than kept for later.
  log.initialise();
  log.design_event("Game Launched");  // must neither throw nor crash
  EXPECT_FALSE(fs::exists(later / kEventLogFileName));

  fs::create_directories(later);
  // The same log object starts writing once the folder exists, so a failed attempt does not switch
  // it off. The single record below shows that the earlier event is not made up for.
  log.design_event("DailyRewardClaimed");
  const std::vector<EventRecord> records = read_event_log(later / kEventLogFileName, nullptr);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].name, "DailyRewardClaimed");
}

TEST_F(EventLogTest, PrintShowsTimeTwoBlanksAndTheNameKeptOnOneLine) {
  std::ostringstream out;
  // The newline in the second name is printed as a backslash and an n, so one event still takes
  // one line.
  print_events(out, {{"2026-01-01T09:00:00.000Z", "House Mode Level Started  2"},
                     {"2026-01-01T09:00:01.000Z", "two\nlines"}});
  EXPECT_EQ(out.str(),
            "2026-01-01T09:00:00.000Z  House Mode Level Started  2\n"
            "2026-01-01T09:00:01.000Z  two\\nlines\n");
}

TEST(AnalyticsSeam, NumberedNamesKeepThePrefixAsIs) {
  // The number is appended directly. The two blanks come from the prefix and must not be trimmed
  // or added to.
  EXPECT_EQ(numbered_event_name("House Mode Level Started  ", 3), "House Mode Level Started  3");
  EXPECT_EQ(numbered_event_name("City Mode Level Start  ", 10), "City Mode Level Start  10");
}

TEST(AnalyticsSeam, SendingGoesToTheWorldsServiceAndIsSilentWithoutOne) {
  test::TestWorld bare;
  send_design_event(bare.world, "Game Launched");  // no service: nothing happens
  initialise_analytics(bare.world);

  test::TestWorld tw;
  // Starts the service as already initialised, so the event goes straight through instead of
  // waiting as in the next test.
  auto& analytics = tw.world.add_service<MemoryAnalytics>().started_by_menu();
  send_design_event(tw.world, "Game Launched");
  EXPECT_EQ(analytics.events, (std::vector<std::string>{"Game Launched"}));
}

// A house started from the command line sends before the menu has initialised the SDK: the
// events wait, reach the SDK only after its initialisation, in order, and only once.
TEST(AnalyticsSeam, EventsSentBeforeTheInitialisationAreKeptAndDeliveredAfterIt) {
  test::TestWorld tw;
  auto& analytics = tw.world.add_service<MemoryAnalytics>();
  send_design_event(tw.world, "House Mode Level Started  1");
  send_design_event(tw.world, "House Mode Level Failed  1");
  EXPECT_TRUE(analytics.events.empty());
  // Sending does not initialise the SDK by itself. It keeps the event and leaves the start to the
  // menu.
  EXPECT_EQ(analytics.initialise_calls, 0);

  initialise_analytics(tw.world);
  initialise_analytics(tw.world);  // a later menu visit
  send_design_event(tw.world, "Game Launched");
  // The second initialise call must neither start the SDK again nor deliver the kept events twice.
  // The list below has each name once, with the kept ones ahead of the later event.
  EXPECT_EQ(analytics.initialise_calls, 1);
  EXPECT_EQ(analytics.events_before_initialise, 0);
  EXPECT_EQ(analytics.events, (std::vector<std::string>{"House Mode Level Started  1", "House Mode Level Failed  1",
                                                        "Game Launched"}));
}

TEST(AnalyticsSeam, AProcessThatNeverReachedTheMenuDeliversWhatItKeptWhenItEnds) {
  test::TestWorld quiet;
  auto& untouched = quiet.world.add_service<MemoryAnalytics>();
  deliver_kept_events(quiet.world);
  EXPECT_EQ(untouched.initialise_calls, 0);  // nothing kept: the SDK is not woken for nothing

  test::TestWorld tw;
  auto& analytics = tw.world.add_service<MemoryAnalytics>();
  send_design_event(tw.world, "House Mode Level Completed  1");
  // With an event waiting, this call initialises the SDK itself and then hands the event over. In
  // the quiet world above, the same call leaves the service alone.
  deliver_kept_events(tw.world);
  EXPECT_EQ(analytics.initialise_calls, 1);
  EXPECT_EQ(analytics.events, (std::vector<std::string>{"House Mode Level Completed  1"}));
}

}  // namespace
}  // namespace hb
