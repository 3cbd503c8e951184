// The persistent key-value store every component reads and writes: 32-bit integers and texts
// under case-sensitive text keys. Components see only this interface; the SQLite file and the
// in-memory store for tests live in platform/backend/. May touch: the log.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

enum class PrefKind { integer, text };

struct PrefEntry {
  std::string key;
  PrefKind kind = PrefKind::integer;
  int int_value = 0;
  std::string text_value;

  bool operator==(const PrefEntry&) const = default;
};

std::string_view pref_kind_name(PrefKind kind);

class Prefs {
 public:
  virtual ~Prefs() = default;

  // A key that is absent, or holds the other kind, reads as the fallback.
  virtual int get_int(std::string_view key, int fallback = 0) const = 0;
  virtual std::string get_string(std::string_view key, std::string_view fallback = {}) const = 0;
  // Creates or overwrites, whatever kind the key held before.
  virtual void set_int(std::string_view key, int value) = 0;
  virtual void set_string(std::string_view key, std::string_view value) = 0;
  virtual bool has_key(std::string_view key) const = 0;
  virtual void delete_key(std::string_view key) = 0;
  virtual void delete_all() = 0;
  virtual std::vector<PrefEntry> entries() const = 0;  // sorted by key; for dumps
  virtual void checkpoint() {}  // the engine calls this at scene changes (WAL checkpoint)

  // Saturating read-modify-write: never overflows, clamps at the INT32 limits. A text key is
  // read as the fallback (with the usual warning) and then overwritten by the integer.
  int add_int(std::string_view key, long long delta, int fallback = 0);

 protected:
  // Each distinct warning once per store (the message names the key): a reader asking every
  // frame must not flood the log.
  void warn_kind_mismatch(std::string_view key, PrefKind stored, PrefKind requested) const;
  void warn_once(std::string_view message) const;

 private:
  mutable std::set<std::string, std::less<>> warned_;
};

std::string indexed_key(std::string_view prefix, long long index);  // "ShopItem"+3 -> "ShopItem3"
int saturate_int(long long v);

}  // namespace hb
