// Kinds of the saved-state keys, for dumps and for checking a store by hand.
#include "state/keys.h"

#include <charconv>

namespace hb::keys {
namespace {

// The decimal index after prefix, as indexed_key writes it (no sign, no leading zeros).
std::optional<int> index_after(std::string_view key, std::string_view prefix) {
  if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) {
    return std::nullopt;
  }
  const std::string_view digits = key.substr(prefix.size());
  if (digits.size() > 1 && digits[0] == '0') {
    return std::nullopt;
  }
  int index = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, index);
  if (error != std::errc() || stop != end || digits[0] == '-') {
    return std::nullopt;
  }
  return index;
}

}  // namespace

std::optional<PrefKind> schema_kind(std::string_view key) {
  for (const KeyInfo& info : kFixedKeys) {
    if (info.key == key) {
      return info.kind;
    }
  }
  if (std::optional<int> tool = index_after(key, kShopItemPrefix); tool && tool_by_index(*tool)) {
    return PrefKind::integer;
  }
  if (std::optional<int> kind = index_after(key, kItemPrefix); kind && *kind < kItemKinds) {
    return PrefKind::integer;
  }
  return std::nullopt;
}

}  // namespace hb::keys
