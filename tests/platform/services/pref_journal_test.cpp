// The write journal on its own: records come back in order across the ring's end, a full ring
// refuses instead of writing over records not yet applied, a record cut short by a kill is no
// record, and one damaged since is named.
#include "platform/backend/sqlite/pref_journal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/platform/temp_dir.h"

namespace hb {
namespace {

constexpr std::uint64_t kSmall = 1024;  // a ring a few dozen records long

struct Seen {
  std::uint64_t seq;
  std::string key;
  std::int64_t value;
  std::string text;
  bool operator==(const Seen&) const = default;
};

std::vector<Seen> replay_all(PrefJournal& journal, PrefJournal::Replay* out = nullptr) {
  std::vector<Seen> seen;
  PrefJournal::Replay r = journal.replay([&](const JournalRecord& rec) {
    seen.push_back({rec.seq, std::string(rec.key), rec.int_value, std::string(rec.text)});
  });
  if (out) *out = r;
  return seen;
}

class PrefJournalTest : public ::testing::Test {
 protected:
  std::unique_ptr<PrefJournal> open() {
    std::string error;
    auto journal = PrefJournal::open(dir_ / "j-hbj", error, kSmall);
    EXPECT_NE(journal, nullptr) << error;
    return journal;
  }
  // Marks everything read so far applied, as the worker does after its commit.
  void apply_all(PrefJournal& journal, std::vector<Seen>& into) {
    std::uint64_t last = 0;
    const std::uint64_t to = journal.read(journal.applied_position(), [&](const JournalRecord& rec) {
      into.push_back({rec.seq, std::string(rec.key), rec.int_value, std::string(rec.text)});
      last = rec.seq;
    });
    if (last) journal.mark_applied(to, last);
  }
  test::TempDir dir_;
};

TEST_F(PrefJournalTest, RecordsComeBackInOrderAcrossTheEndOfTheRing) {
  std::vector<Seen> applied;
  std::vector<Seen> written;
  {
    auto journal = open();
    replay_all(*journal);
    for (int i = 0; i < 100; ++i) {  // several laps of the ring, with keys of changing length
      const std::string key = "Key" + std::string(static_cast<std::size_t>(i % 7), 'x');
      ASSERT_TRUE(journal->append(JournalOp::set_text, key, 0, "v" + std::to_string(i))) << i;
      written.push_back({static_cast<std::uint64_t>(i + 1), key, 0, "v" + std::to_string(i)});
      if (i % 5 == 4) apply_all(*journal, applied);
    }
    apply_all(*journal, applied);
    EXPECT_EQ(applied, written);
    // Three more that nobody applies: the next open hands over exactly these.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(journal->append(JournalOp::set_int, "Cash", i, {}));
  }
  auto reopened = open();
  EXPECT_EQ(replay_all(*reopened), (std::vector<Seen>{{101, "Cash", 0, ""}, {102, "Cash", 1, ""}, {103, "Cash", 2, ""}}));
}

TEST_F(PrefJournalTest, AFullRingRefusesRatherThanWriteOverUnappliedRecords) {
  auto journal = open();
  replay_all(*journal);
  int taken = 0;
  while (journal->append(JournalOp::set_int, "Cash", taken, {})) ++taken;
  EXPECT_EQ(taken, static_cast<int>(kSmall / 56));
  std::vector<Seen> applied;
  apply_all(*journal, applied);
  EXPECT_EQ(applied.size(), static_cast<std::size_t>(taken));
  EXPECT_TRUE(journal->append(JournalOp::set_int, "Cash", 0, {})) << "room again once applied";
  EXPECT_FALSE(journal->fits_ever("Name", std::string(kSmall / 2, 'a')));
}

TEST_F(PrefJournalTest, ARecordCutShortIsNoRecordAndADamagedOneIsNamed) {
  {
    auto journal = open();
    replay_all(*journal);
    for (int i = 1; i <= 4; ++i) ASSERT_TRUE(journal->append(JournalOp::set_int, "K" + std::to_string(i), i, {}));
  }
  const std::filesystem::path file = dir_ / "j-hbj";
  const std::string clean = test::read_bytes(file);
  // A kill while the third record was being written: its magic word was not there yet.
  std::string cut = clean;
  cut.replace(4096 + 2 * 56, 4, std::string(4, '\0'));
  test::write_bytes(file, cut);
  {
    auto journal = open();
    PrefJournal::Replay replay;
    EXPECT_EQ(replay_all(*journal, &replay).size(), 2u);
    EXPECT_FALSE(replay.damage.has_value());
  }
  // The same record whole but with a changed value: damage, named with its place.
  std::string damaged = clean;
  damaged[4096 + 2 * 56 + 24] ^= 1;  // its integer value
  test::write_bytes(file, damaged);
  auto journal = open();
  PrefJournal::Replay replay;
  EXPECT_EQ(replay_all(*journal, &replay).size(), 2u);
  ASSERT_TRUE(replay.damage.has_value());
  EXPECT_EQ(*replay.damage, "record 3 at byte 4208 is damaged");
}

// The worker writes the applied number, then the applied position. A run killed between the
// two leaves the new number beside the old position; the records after the number must still
// come back, and the ones before it (in SQLite already) not again.
TEST_F(PrefJournalTest, AKillBetweenTheTwoHeaderWordsLosesNoRecord) {
  std::uint64_t old_position = 0;
  {
    auto journal = open();
    replay_all(*journal);
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(journal->append(JournalOp::set_int, "K" + std::to_string(i), i, {}));
    std::vector<Seen> applied;
    apply_all(*journal, applied);
    old_position = journal->applied_position();
    for (int i = 4; i <= 8; ++i) ASSERT_TRUE(journal->append(JournalOp::set_int, "K" + std::to_string(i), i, {}));
  }
  // Records 4 and 5 written to SQLite; the kill lands after the number 5, before the position.
  const std::filesystem::path file = dir_ / "j-hbj";
  std::string bytes = test::read_bytes(file);
  const std::uint64_t applied_seq = 5;
  std::memcpy(bytes.data() + 16, &old_position, 8);
  std::memcpy(bytes.data() + 24, &applied_seq, 8);
  test::write_bytes(file, bytes);

  auto journal = open();
  PrefJournal::Replay replay;
  EXPECT_EQ(replay_all(*journal, &replay),
            (std::vector<Seen>{{6, "K6", 6, ""}, {7, "K7", 7, ""}, {8, "K8", 8, ""}}));
  EXPECT_EQ(replay.records, 3u);
  EXPECT_FALSE(replay.damage.has_value());
  // And the next record follows them, not one of the numbers walked over.
  journal->mark_applied(journal->published_position(), 8);  // as the store does after a replay
  ASSERT_TRUE(journal->append(JournalOp::set_int, "K9", 9, {}));
  std::vector<Seen> applied;
  apply_all(*journal, applied);
  EXPECT_EQ(applied, (std::vector<Seen>{{9, "K9", 9, ""}}));
}

}  // namespace
}  // namespace hb
