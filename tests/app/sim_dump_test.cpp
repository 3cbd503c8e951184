// The store dump: whatever bytes a key or text holds, the dump is valid JSON, and a byte that is
// not UTF-8 shows as \xNN instead of aborting the run.
#include "app/sim_dump.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless/memory_prefs.h"

namespace hb::app::sim {
namespace {

struct Bytes {
  std::string stored;
  std::string dumped;
};

class PrefsDumpText : public ::testing::TestWithParam<Bytes> {};

TEST_P(PrefsDumpText, IsValidJsonWithBadBytesEscaped) {
  MemoryPrefs prefs;
  prefs.set_string("Name", GetParam().stored);
  prefs.set_int(GetParam().stored, 7);
  const std::string text = dump_prefs(prefs).dump();
  const nlohmann::json back = nlohmann::json::parse(text);  // throws when the dump is not UTF-8
  EXPECT_EQ(back.at("Name"), GetParam().dumped);
  EXPECT_EQ(back.at(GetParam().dumped), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, PrefsDumpText,
    ::testing::Values(Bytes{"caf\xC3\xA9 \xF0\x9F\x8F\xA0", "caf\xC3\xA9 \xF0\x9F\x8F\xA0"},  // well-formed
                      Bytes{"a\xFF" "b", "a\\xFFb"},                     // never a UTF-8 byte
                      Bytes{"end\xC3", "end\\xC3"},                      // cut short at the end
                      Bytes{"\xC3(", "\\xC3("},                          // lead without continuation
                      Bytes{"\xC0\xAF", "\\xC0\\xAF"},                   // overlong '/'
                      Bytes{"\xED\xA0\x80", "\\xED\\xA0\\x80"},          // a surrogate
                      Bytes{"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},  // past U+10FFFF
                      Bytes{"\x80", "\\x80"}));                          // a lone continuation

}  // namespace
}  // namespace hb::app::sim
