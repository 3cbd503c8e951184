// Helpers shared by every preference store: saturation, run-time keys, kind warnings.
#include "platform/services/prefs.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/log.h"

namespace hb {

std::string_view pref_kind_name(PrefKind kind) {
  return kind == PrefKind::integer ? "integer" : "text";
}

// Values outside the 32-bit range stop at its nearest end: 3000000000 becomes 2147483647.
int saturate_int(long long v) {
  constexpr long long kMin = std::numeric_limits<std::int32_t>::min();
  constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
  return static_cast<int>(std::clamp(v, kMin, kMax));
}

int Prefs::add_int(std::string_view key, long long delta, int fallback) {
  // Any delta beyond 2^33 saturates anyway; clamping it first keeps the sum inside long long.
  constexpr long long kLimit = 1LL << 33;
  // Even from the lowest stored value the limit is enough: -2147483648 + 8589934592 = 6442450944,
  // which still saturates to 2147483647.
  const long long sum = static_cast<long long>(get_int(key, fallback)) +
                        std::clamp(delta, -kLimit, kLimit);
  const int value = saturate_int(sum);
  set_int(key, value);
  // The caller gets the value as stored, after clamping, which may differ from the plain sum.
  return value;
}

void Prefs::warn_kind_mismatch(std::string_view key, PrefKind stored, PrefKind requested) const {
  std::string message = "preference \"";
  message.append(key).append("\" holds ").append(pref_kind_name(stored));
  message.append(" but was read as ").append(pref_kind_name(requested));
  message.append("; using the default");
  warn_once(message);
}

void Prefs::warn_once(std::string_view message) const {
  // The whole text is the identity of a warning, so the same key read as the other kind counts as
  // a new one. The set is mutable so that const getters can record here.
  if (warned_.find(message) != warned_.end()) {
    return;
  }
  warned_.emplace(message);
  log::warning(message);
}

std::string indexed_key(std::string_view prefix, long long index) {
  std::string key(prefix);
  key += std::to_string(index);
  return key;
}

}  // namespace hb
