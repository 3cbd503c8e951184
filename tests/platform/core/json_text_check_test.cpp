// The JSON pre-check: depth past the limit and keys written twice are found with their line
// and path; text it cannot follow is left to the parser; the check itself never recurses.
#include "platform/core/json_text_check.h"

#include <gtest/gtest.h>

#include <string>

namespace hb {
namespace {

// "[[[...]]]" n deep.
std::string arrays(int depth) { return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']'); }

TEST(JsonTextCheck, TheLimitItselfPassesAndOneMoreIsRefusedAtItsBracket) {
  EXPECT_FALSE(check_json_text(arrays(kMaxJsonDepth)).has_value());
  const std::string text = "{\"a\": [\n{\"b\": " + arrays(kMaxJsonDepth - 2) + "}]}";
  const std::optional<JsonTextProblem> bad = check_json_text(text);
  ASSERT_TRUE(bad.has_value());
  EXPECT_EQ(bad->line, 2);
  EXPECT_EQ(bad->column, 7 + kMaxJsonDepth - 3) << "the first bracket past the limit";
  std::string path = "a[0].b";
  for (int i = 0; i < kMaxJsonDepth - 3; ++i) path += "[0]";
  EXPECT_EQ(bad->dotted_path(), path);
  EXPECT_EQ(bad->slashed_path().substr(0, 8), "/a/0/b/0");
  EXPECT_NE(bad->message.find("deeper than 64 levels"), std::string::npos) << bad->message;
}

TEST(JsonTextCheck, AStreamTooDeepForAnyStackIsRefusedNotOverflowed) {
  // A recursive walk of this would need far more than the stack: the check walks it with a list.
  const std::optional<JsonTextProblem> bad = check_json_text(arrays(2'000'000));
  ASSERT_TRUE(bad.has_value());
  EXPECT_EQ(bad->column, kMaxJsonDepth + 1);
}

struct DuplicateCase {
  const char* text;
  bool refused;
  int line;          // of the second use
  const char* path;  // down to the key written twice
};

class JsonDuplicateKeys : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(JsonDuplicateKeys, AreRefusedWhereTheSecondOneStands) {
  const DuplicateCase& c = GetParam();
  const std::optional<JsonTextProblem> bad = check_json_text(c.text);
  ASSERT_EQ(bad.has_value(), c.refused) << c.text;
  if (!bad) return;
  EXPECT_EQ(bad->line, c.line) << c.text;
  EXPECT_EQ(bad->dotted_path(), c.path) << c.text;
  EXPECT_NE(bad->message.find("written twice"), std::string::npos) << bad->message;
  EXPECT_NE(bad->message.find("first on line 1"), std::string::npos) << bad->message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonDuplicateKeys,
    ::testing::Values(DuplicateCase{"{\"name\": \"A\",\n \"name\": \"B\"}", true, 2, "name"},
                      DuplicateCase{"{\"objects\": [{\"name\": 1}, {\"x\": 1, \"tag\": 1,\n \"x\": 2}]}", true, 2,
                                    "objects[1].x"},
                      // The same key spelt with an escape is the same key.
                      DuplicateCase{"{\"ab\": 1,\n \"a\\u0062\": 2}", true, 2, "ab"},
                      DuplicateCase{"{\"odd key\": {\"k\": 1,\n \"k\": 2}}", true, 2, "[\"odd key\"].k"},
                      // Not duplicates: siblings in different objects, a key's text as a value,
                      // and keys inside comments and strings.
                      DuplicateCase{"[{\"name\": 1}, {\"name\": 2}]", false, 0, ""},
                      DuplicateCase{"{\"name\": \"name\", \"n\": {\"name\": 3}}", false, 0, ""},
                      DuplicateCase{"{\"a\": 1, // \"a\": 2, {[\n \"b\": \"{\\\"a\\\": [\"}", false, 0, ""},
                      DuplicateCase{"{\"a\": 1, /* \"a\": 2 */ \"c\": 3}", false, 0, ""}));

TEST(JsonTextCheck, TextItCannotFollowIsLeftToTheParser) {
  for (const char* text : {"", "{", "{\"a\": \"unclosed", "]]]", "{\"a\" 1 \"a\"}", "nul"}) {
    EXPECT_FALSE(check_json_text(text).has_value()) << text;
  }
}

// These once stopped the scan on their byte for ever, hanging every loader of a damaged file.
TEST(JsonTextCheck, AStrayByteEndsTheScanInsteadOfHangingIt) {
  for (const char* text : {"{\"a\": 1 / 2}", "{\"a\": /}", "/", "[1, 2 /, 3]"}) {
    EXPECT_FALSE(check_json_text(text).has_value()) << text;
  }
  // Past the stray byte the scan still sees a key written twice.
  const auto twice = check_json_text("{\"a\": 1 / 2, \"a\": 3}");
  ASSERT_TRUE(twice.has_value());
  EXPECT_EQ(twice->column, 14);
}

// The JSON reader stops at a NUL and would load the part before it as the whole file.
TEST(JsonTextCheck, ANulByteIsRefusedWhereItStands) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    int line, column;
  };
  for (const Case& c : {Case{"{\"a\": 1}\0{\"b\": 2}"s, 1, 9}, Case{"// note\0\n{}"s, 1, 8},
                        Case{"{\n  \"a\": \"x\0y\"\n}"s, 2, 10}, Case{"\0"s, 1, 1}}) {
    const auto bad = check_json_text(c.text);
    ASSERT_TRUE(bad.has_value()) << c.text;
    EXPECT_EQ(bad->message, "a NUL byte: the file is damaged or is not text");
    EXPECT_EQ(std::make_pair(bad->line, bad->column), std::make_pair(c.line, c.column)) << c.text;
  }
}

// A key written twice that is not UTF-8 is still reported: its path shows the bad bytes replaced.
TEST(JsonTextCheck, AKeyThatIsNotUtf8IsReportedWithItsBytesReplaced) {
  const auto twice = check_json_text("{\"a\": {\"\x8c x\": 1, \"\x8c x\": 2, \"b\": {[[}}}");
  ASSERT_TRUE(twice.has_value());
  EXPECT_EQ(twice->dotted_path(), "a[\"\xef\xbf\xbd x\"]");
  const auto deeper = check_json_text("{\"\x8c x\": {\"b\": 1, \"b\": 2}}");
  ASSERT_TRUE(deeper.has_value());
  EXPECT_EQ(deeper->dotted_path(), "[\"\xef\xbf\xbd x\"].b");
}

// The JSON reader throws on a number a double cannot hold without saying where it stood.
TEST(JsonTextCheck, ANumberTooLargeToHoldIsRefusedWhereItStands) {
  struct Case {
    const char* text;
    int line, column;
    const char* path;
  };
  for (const Case& c : {Case{"{\"position\": [1,\n 1e999, 0]}", 2, 2, "position[1]"},
                        Case{"[-2e400]", 1, 2, "[0]"}, Case{"{\"a\": {\"b\": 1E+309}}", 1, 13, "a.b"}}) {
    const auto bad = check_json_text(c.text);
    ASSERT_TRUE(bad.has_value()) << c.text;
    EXPECT_NE(bad->message.find("is too large to hold"), std::string::npos) << bad->message;
    EXPECT_EQ(std::make_pair(bad->line, bad->column), std::make_pair(c.line, c.column)) << c.text;
    EXPECT_EQ(bad->dotted_path(), c.path) << c.text;
  }
  // Large but holdable numbers, tiny ones, and words that only look like numbers pass.
  for (const char* text : {"[1.7e308, -1.7e308, 1e-999, 123456789012345678901234567890]", "[\"1e999\"]", "[-]"}) {
    EXPECT_FALSE(check_json_text(text).has_value()) << text;
  }
}

// A checker reports every key written twice and every number too large, not just the first;
// a loader stops at the first.
TEST(JsonTextCheck, EveryProblemThatLeavesTheScanOnItsFeetIsCollected) {
  const std::string text = "{\"a\": 1, \"a\": 2,\n \"b\": [1e999],\n \"c\": {\"d\": 1, \"d\": 2}}";
  const std::vector<JsonTextProblem> all = check_json_text_all(text);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(std::make_pair(all[0].line, all[0].dotted_path()), std::make_pair(1, std::string("a")));
  EXPECT_EQ(std::make_pair(all[1].line, all[1].dotted_path()), std::make_pair(2, std::string("b[0]")));
  EXPECT_EQ(std::make_pair(all[2].line, all[2].dotted_path()), std::make_pair(3, std::string("c.d")));
  const std::optional<JsonTextProblem> first = check_json_text(text);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->message, all[0].message);
  // Depth stops the scan: what came before it is kept, nothing after it is looked at.
  const std::vector<JsonTextProblem> deep =
      check_json_text_all("{\"a\": 1, \"a\": 2, \"b\": " + std::string(100, '[') + std::string(100, ']') + ", \"a\": 3}");
  ASSERT_EQ(deep.size(), 2u);
  EXPECT_NE(deep[0].message.find("written twice"), std::string::npos);
  EXPECT_NE(deep[1].message.find("deeper than 64"), std::string::npos);
  EXPECT_TRUE(check_json_text_all("{\"a\": [1, 2]}").empty());
}

}  // namespace
}  // namespace hb
