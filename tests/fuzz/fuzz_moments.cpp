// Fuzz target: the stored-moment readers (culture text in each known culture, round-trip ISO,
// packed) and the hand-set ISO reader of the clock. Any text may sit under those keys after a
// damaged save or a region change, so each reader must either refuse it or give a valid
// moment that writes and reads back to itself. May touch: nothing.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string_view>

#include "platform/services/clock.h"
#include "platform/services/culture.h"
#include "state/moments.h"

namespace {

using hb::LocalMoment;

constexpr const char* kCultures[] = {"en-US", "en-GB", "de-DE", "fr-FR", "ja-JP", ""};
// Westmost, none, an odd half-hour, eastmost: the readers take the device's offset.
constexpr int kOffsets[] = {hb::kMinOffsetMinutes, 0, 330, hb::kMaxOffsetMinutes};

void require(bool ok, const char* what, std::string_view text) {
  if (ok) return;
  std::fprintf(stderr, "%s for \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

void culture_text(std::string_view text) {
  for (const char* name : kCultures) {
    const hb::Culture culture = *name ? hb::Culture::from_name(name) : hb::Culture::invariant();
    if (const auto fields = culture.parse(text)) require(hb::valid_fields(*fields), "culture parse gave bad fields", text);
    for (int offset : kOffsets) {
      const auto moment = hb::moments::read_culture(text, culture, offset);
      if (!moment) continue;
      require(moment->valid(), "culture text read as an invalid moment", text);
      const auto again = hb::moments::read_culture(hb::moments::write_culture(*moment, culture), culture, offset);
      require(again && *again == *moment, "culture text does not read back to itself", text);
    }
  }
}

void round_trip_text(std::string_view text) {
  const auto moment = hb::moments::read_round_trip(text);
  if (!moment) return;
  require(moment->valid(), "round-trip text read as an invalid moment", text);
  const auto again = hb::moments::read_round_trip(hb::moments::write_round_trip(*moment));
  require(again && *again == *moment, "round-trip text does not read back to itself", text);
}

void packed_text(std::string_view text) {
  for (int offset : kOffsets) {
    const auto moment = hb::moments::read_packed(text, offset);
    if (!moment) continue;
    require(moment->valid(), "packed text read as an invalid moment", text);
    const auto again = hb::moments::read_packed(hb::moments::write_packed(*moment), offset);
    require(again && *again == *moment, "packed text does not read back to itself", text);
  }
}

void iso_text(std::string_view text) {
  for (int offset : kOffsets) {
    const auto moment = hb::parse_iso_moment(text, offset);
    if (!moment) continue;
    require(moment->valid(), "ISO text read as an invalid moment", text);
    const auto again = hb::moments::read_round_trip(hb::to_iso_text(*moment));
    require(again && *again == *moment, "ISO text does not write as round-trip text", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  culture_text(text);
  round_trip_text(text);
  packed_text(text);
  iso_text(text);
  return 0;
}
