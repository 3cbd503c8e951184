// The behaviour every preference store must share, run against the in-memory store and the
// SQLite file alike, plus the helpers all stores use.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "platform/backend/headless/memory_prefs.h"
#include "platform/backend/sqlite/sqlite_prefs.h"
#include "platform/core/log.h"
#include "tests/platform/temp_dir.h"

namespace hb {
namespace {

// These typed tests state one contract for preference stores and run it once per store type. A
// small factory struct per backend builds the store, the fixture calls that factory before each
// test, and the test bodies see only the Prefs interface, so a behaviour that differs between
// backends fails under that backend's name. Each test starts with a fresh store in its own
// temporary directory. The plain tests at the end check the key-building and clamping helpers
// without a store.
struct MemoryStore {
  static std::unique_ptr<Prefs> make(const test::TempDir&) { return std::make_unique<MemoryPrefs>(); }
};

struct SqliteStore {
  static std::unique_ptr<Prefs> make(const test::TempDir& dir) {
    SqlitePrefsOpen opened = SqlitePrefs::open(dir / "prefs.sqlite3");
    // EXPECT, not ASSERT, because ASSERT returns without a value and would not compile here. A
    // null store is caught in SetUp instead.
    EXPECT_EQ(opened.note, "");
    return std::move(opened.store);
  }
};

// The base class depends on Store, so test bodies must reach the members through this->.
template <typename Store>
class PrefsContract : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs_ = Store::make(dir_);
    ASSERT_NE(prefs_, nullptr);
  }

  // Declared before prefs_ so that it is destroyed after it: the store closes its file while the
  // directory object is still alive.
  test::TempDir dir_;
  std::unique_ptr<Prefs> prefs_;
};

using Stores = ::testing::Types<MemoryStore, SqliteStore>;
class StoreNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    // Any type but MemoryStore is labelled Sqlite, so a third store needs its own branch here.
    return std::is_same_v<T, MemoryStore> ? "Memory" : "Sqlite";
  }
};
TYPED_TEST_SUITE(PrefsContract, Stores, StoreNames);

TYPED_TEST(PrefsContract, AbsentKeysReadAsTheFallback) {
  Prefs& prefs = *this->prefs_;
  EXPECT_FALSE(prefs.has_key("Cash"));
  EXPECT_EQ(prefs.get_int("Cash"), 0);
  EXPECT_EQ(prefs.get_int("CompletedLevel", 1), 1);
  EXPECT_EQ(prefs.get_string("nameOfPlayer"), "");
  EXPECT_EQ(prefs.get_string("nameOfPlayer", "Guest"), "Guest");
}

TYPED_TEST(PrefsContract, StoresValuesExactlyAndOverwrites) {
  Prefs& prefs = *this->prefs_;
  // The same key is reused, so each pass after the first is an overwrite. The fallback 77 is not
  // in the list, so a lost value cannot pass as a stored one.
  for (int value : {0, -1, 1, INT_MIN, INT_MAX, 123456}) {
    prefs.set_int("Cash", value);
    EXPECT_EQ(prefs.get_int("Cash", 77), value);
  }
  // The explicit length keeps the zero byte and the b; built from the pointer alone, the string
  // would end after the a.
  const std::string with_nul("a\0b", 3);
  for (std::string_view text : {std::string_view("Guest"), std::string_view("Ünïcødé 泥棒"),
                                std::string_view(with_nul), std::string_view("  spaced  ")}) {
    prefs.set_string("nameOfPlayer", text);
    EXPECT_EQ(prefs.get_string("nameOfPlayer", "fallback"), text);
  }
}

// An empty text is a value, not an absent key, even when its view carries no pointer.
TYPED_TEST(PrefsContract, EmptyTextIsAValue) {
  Prefs& prefs = *this->prefs_;
  prefs.set_string("sysString", std::string_view());
  EXPECT_TRUE(prefs.has_key("sysString"));
  EXPECT_EQ(prefs.get_string("sysString", "fallback"), "");
  // A key view without a pointer and the literal "" must name the same entry.
  prefs.set_int(std::string_view(), 4);
  EXPECT_TRUE(prefs.has_key(""));
  EXPECT_EQ(prefs.get_int(""), 4);
}

TYPED_TEST(PrefsContract, KeysAreCaseSensitive) {
  Prefs& prefs = *this->prefs_;
  prefs.set_int("SFX", 1);
  EXPECT_FALSE(prefs.has_key("sfx"));
  EXPECT_EQ(prefs.get_int("sfx", 5), 5);
  prefs.set_int("sfx", 2);
  EXPECT_EQ(prefs.get_int("SFX"), 1);
}

TYPED_TEST(PrefsContract, ASetReplacesTheKindToo) {
  Prefs& prefs = *this->prefs_;
  prefs.set_int("Cash", 5);
  prefs.set_string("Cash", "rich");
  EXPECT_EQ(prefs.get_string("Cash"), "rich");
  prefs.set_int("Cash", 9);
  EXPECT_EQ(prefs.get_int("Cash"), 9);
  // Comparing whole entries shows that one row remains and that the earlier text "rich" left
  // nothing behind in the text field.
  EXPECT_EQ(prefs.entries(), (std::vector<PrefEntry>{{"Cash", PrefKind::integer, 9, ""}}));
}

TYPED_TEST(PrefsContract, ReadingTheOtherKindGivesTheFallbackAndWarnsOncePerKey) {
  Prefs& prefs = *this->prefs_;
  prefs.set_string("Cash", "rich");
  prefs.set_int("nameOfPlayer", 3);
  log::set_console_level(log::Level::info);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(prefs.get_int("Cash", 11), 11);
  // A second mismatched read of the same key still returns its own fallback, 12, but must add no
  // line to the log compared below.
  EXPECT_EQ(prefs.get_int("Cash", 12), 12);
  EXPECT_EQ(prefs.get_string("nameOfPlayer", "Guest"), "Guest");
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log,
            "warning: preference \"Cash\" holds text but was read as integer; using the default\n"
            "warning: preference \"nameOfPlayer\" holds integer but was read as text; using the "
            "default\n");
  EXPECT_EQ(prefs.get_string("Cash"), "rich");  // the value itself is untouched
}

TYPED_TEST(PrefsContract, DeleteKeyRemovesOnlyThatKey) {
  Prefs& prefs = *this->prefs_;
  prefs.set_int("Item3", 2);
  // Item3 is a prefix of Item30, so a delete that matched by prefix would remove both.
  prefs.set_int("Item30", 4);
  prefs.delete_key("Item3");
  // Deleting a key that was never set must do nothing.
  prefs.delete_key("NeverSet");
  EXPECT_FALSE(prefs.has_key("Item3"));
  EXPECT_EQ(prefs.get_int("Item3", -1), -1);
  EXPECT_EQ(prefs.get_int("Item30"), 4);
}

TYPED_TEST(PrefsContract, DeleteAllReturnsToFirstRunAndTheStoreGoesOn) {
  Prefs& prefs = *this->prefs_;
  prefs.set_int("FirstTime", 1);
  prefs.set_string("nameOfPlayer", "Guest");
  prefs.delete_all();
  EXPECT_TRUE(prefs.entries().empty());
  EXPECT_FALSE(prefs.has_key("FirstTime"));
  EXPECT_EQ(prefs.get_string("nameOfPlayer", "none"), "none");
  // The same store object must accept writes after delete_all, with no reopen.
  prefs.set_int("FirstTime", 1);
  EXPECT_EQ(prefs.get_int("FirstTime"), 1);
}

// Keys go in out of order. Byte order puts capitals before small letters and Item10 before Item2,
// since '1' sorts below '2'; numeric or case-blind sorting would fail.
TYPED_TEST(PrefsContract, EntriesAreSortedByKeyBytes) {
  Prefs& prefs = *this->prefs_;
  prefs.set_int("b", 1);
  prefs.set_string("a", "x");
  prefs.set_int("Item2", 2);
  prefs.set_int("Item10", 10);
  prefs.set_int("B", 3);
  const std::vector<PrefEntry> expected = {
      {"B", PrefKind::integer, 3, ""},     {"Item10", PrefKind::integer, 10, ""},
      {"Item2", PrefKind::integer, 2, ""}, {"a", PrefKind::text, 0, "x"},
      {"b", PrefKind::integer, 1, ""},
  };
  EXPECT_EQ(prefs.entries(), expected);
}

TYPED_TEST(PrefsContract, AddIntSaturatesAtBothLimits) {
  struct Case {
    const char* name;
    std::optional<int> stored;
    long long delta;
    int fallback;
    int expected;
  };
  // The sum is clamped, not wrapped: INT_MAX - 1 plus 5 gives INT_MAX. In the last row the delta
  // is -2147483648, so 2147483647 falls to -1 with no clamping.
  const Case cases[] = {
      {"plain add", 5, -3, 0, 2},
      {"absent key starts at the fallback", std::nullopt, 1, 10, 11},
      {"just below the top", INT_MAX - 1, 1, 0, INT_MAX},
      {"past the top", INT_MAX - 1, 5, 0, INT_MAX},
      {"past the bottom", INT_MIN + 1, -5, 0, INT_MIN},
      {"huge positive delta", -7, LLONG_MAX, 0, INT_MAX},
      {"huge negative delta", 7, LLONG_MIN, 0, INT_MIN},
      {"from the top down", INT_MAX, -1LL - INT_MAX, 0, -1},
  };
  Prefs& prefs = *this->prefs_;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one store. Without this delete, the absent-key case would find the 2 left by
    // the first case and return 3 instead of 11.
    prefs.delete_key("Cash");
    if (c.stored) prefs.set_int("Cash", *c.stored);
    EXPECT_EQ(prefs.add_int("Cash", c.delta, c.fallback), c.expected);
    // The clamped result must be what was stored, not just what was returned.
    EXPECT_EQ(prefs.get_int("Cash"), c.expected);
  }
}

TEST(PrefsHelpers, IndexedKeyIsPrefixAndPlainDecimal) {
  EXPECT_EQ(indexed_key("ShopItem", 3), "ShopItem3");
  EXPECT_EQ(indexed_key("Item", 0), "Item0");
  EXPECT_EQ(indexed_key("Item", 39), "Item39");
  EXPECT_EQ(indexed_key("Item", -1), "Item-1");
  // This index does not fit in 32 bits, so the parameter must stay wider than that.
  EXPECT_EQ(indexed_key("", 1234567890123), "1234567890123");
}

TEST(PrefsHelpers, SaturateIntClampsToInt32) {
  EXPECT_EQ(saturate_int(0), 0);
  EXPECT_EQ(saturate_int(INT_MAX), INT_MAX);
  // 1LL makes the addition 64-bit; in plain int it would overflow before the helper saw the value.
  EXPECT_EQ(saturate_int(1LL + INT_MAX), INT_MAX);
  EXPECT_EQ(saturate_int(INT_MIN), INT_MIN);
  EXPECT_EQ(saturate_int(-1LL + INT_MIN), INT_MIN);
  EXPECT_EQ(saturate_int(LLONG_MIN), INT_MIN);
}

}  // namespace
}  // namespace hb
