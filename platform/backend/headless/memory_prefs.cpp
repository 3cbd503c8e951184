// The in-memory preference store: a sorted map, so entries() comes out in key order.
#include "platform/backend/headless/memory_prefs.h"

namespace hb {

// A missing key returns the fallback silently, while a key holding text returns it with a warning,
// so a caller can't tell the two apart by the result. Text is not parsed: a stored "5" still gives
// the fallback.
int MemoryPrefs::get_int(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return fallback;
  }
  if (const int* value = std::get_if<int>(&it->second)) {
    return *value;
  }
  // The kind found comes first, then the kind asked for; get_string passes them the other way
  // round.
  warn_kind_mismatch(key, PrefKind::text, PrefKind::integer);
  return fallback;
}

std::string MemoryPrefs::get_string(std::string_view key, std::string_view fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) {
    return std::string(fallback);
  }
  if (const std::string* value = std::get_if<std::string>(&it->second)) {
    return *value;
  }
  warn_kind_mismatch(key, PrefKind::integer, PrefKind::text);
  return std::string(fallback);
}

void MemoryPrefs::set_int(std::string_view key, int value) {
  // Replaces value and kind together: setting 3 over a stored text makes later get_string calls
  // warn and fall back.
  values_.insert_or_assign(std::string(key), Value(value));
}

void MemoryPrefs::set_string(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

bool MemoryPrefs::has_key(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryPrefs::delete_key(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    values_.erase(it);
  }
}

void MemoryPrefs::delete_all() { values_.clear(); }

std::vector<PrefEntry> MemoryPrefs::entries() const {
  std::vector<PrefEntry> result;
  result.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    // Starts as an integer entry of 0 with empty text, so the field that doesn't match kind keeps
    // its default.
    PrefEntry entry{key, PrefKind::integer, 0, {}};
    if (const int* number = std::get_if<int>(&value)) {
      entry.int_value = *number;
    } else {
      entry.kind = PrefKind::text;
      entry.text_value = std::get<std::string>(value);
    }
    result.push_back(std::move(entry));
  }
  return result;
}

}  // namespace hb
