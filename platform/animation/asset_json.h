// Reading the animation asset files (clips and controllers): small checked accessors that
// throw AssetError naming the file, the JSON path inside it and what was wrong, so a typo in
// a content file is reported where it is instead of loading as a silent default.
// Touches nlohmann::json and AssetError only.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/assets.h"

namespace hb::anim_json {

using Json = nlohmann::json;

// The file being read, for messages.
class Source {
 public:
  explicit Source(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  [[noreturn]] void fail(std::string_view where, std::string_view what) const;

  // Every key of the object at `where` must be one of `allowed`.
  void only_keys(const Json& object, std::string_view where, std::initializer_list<std::string_view> allowed) const;
  const Json& require(const Json& object, std::string_view key, std::string_view where) const;
  const Json& object(const Json& j, std::string_view where) const;
  const Json& array(const Json& j, std::string_view where) const;
  float number(const Json& j, std::string_view where) const;
  int integer(const Json& j, std::string_view where) const;
  bool boolean(const Json& j, std::string_view where) const;
  std::string text(const Json& j, std::string_view where) const;
  // Exactly `count` numbers (1..4) as the leading components of a vec4.
  glm::vec4 numbers(const Json& j, int count, std::string_view where) const;

 private:
  std::string file_;
};

// "/tracks/2" + "keys" -> "/tracks/2/keys"; with an index -> "/tracks/2/keys/3".
std::string child(std::string_view where, std::string_view key);
std::string child(std::string_view where, std::size_t index);

// Parses the whole file; a syntax error names the file and nlohmann's line and column.
Json read_file(const std::filesystem::path& path);
// The same for text already read; `file` names it in messages.
Json parse_text(std::string_view text, const std::string& file);

}  // namespace hb::anim_json
