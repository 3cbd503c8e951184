// A preference store that lives only as long as the process: tests, bots and headless runs
// that must not touch the player's file. May touch: the Prefs interface only.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/services/prefs.h"

namespace hb {

class MemoryPrefs final : public Prefs {
 public:
  int get_int(std::string_view key, int fallback = 0) const override;
  std::string get_string(std::string_view key, std::string_view fallback = {}) const override;
  void set_int(std::string_view key, int value) override;
  void set_string(std::string_view key, std::string_view value) override;
  bool has_key(std::string_view key) const override;
  void delete_key(std::string_view key) override;
  void delete_all() override;
  std::vector<PrefEntry> entries() const override;

 private:
  using Value = std::variant<int, std::string>;
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace hb
