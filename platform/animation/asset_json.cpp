// Checked JSON accessors for the animation asset loaders.
#include "platform/animation/asset_json.h"

#include "platform/core/json_text_check.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace hb::anim_json {

// Builds "file: path: problem", for example "run.json: /layers/0: missing "states"". An empty path
// stands for the document root and is shown as "/".
void Source::fail(std::string_view where, std::string_view what) const {
  std::string message = file_ + ": ";
  message += where.empty() ? std::string("/") : std::string(where);
  message += ": ";
  message += what;
  throw AssetError(message);
}

// Expects an object, so callers check that first. It stops at the first unknown key and lists the
// allowed ones in the message.
void Source::only_keys(const Json& j, std::string_view where, std::initializer_list<std::string_view> allowed) const {
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (known) continue;
    std::string list;
    for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    fail(where, "unknown key \"" + key + "\" (expected one of: " + list + ")");
  }
}

// Returns a reference into `j`, which must outlive it. A key that is present with a null value
// counts as found; it is the typed accessor used next that refuses it.
const Json& Source::require(const Json& j, std::string_view key, std::string_view where) const {
  auto it = j.find(std::string(key));
  if (it == j.end()) fail(where, "missing \"" + std::string(key) + "\"");
  return *it;
}

const Json& Source::object(const Json& j, std::string_view where) const {
  if (!j.is_object()) fail(where, "expected an object, found " + j.dump());
  return j;
}

const Json& Source::array(const Json& j, std::string_view where) const {
  if (!j.is_array()) fail(where, "expected an array, found " + j.dump());
  return j;
}

float Source::number(const Json& j, std::string_view where) const {
  if (!j.is_number()) fail(where, "expected a number, found " + j.dump());
  const double v = j.get<double>();
  if (!std::isfinite(v)) fail(where, "expected a finite number");
  return static_cast<float>(v);
}

// Goes by how the number is written: 2 passes, while 2.0 is stored as a floating-point value and
// is refused instead of rounded.
int Source::integer(const Json& j, std::string_view where) const {
  if (!j.is_number_integer()) fail(where, "expected an integer, found " + j.dump());
  return j.get<int>();
}

bool Source::boolean(const Json& j, std::string_view where) const {
  if (!j.is_boolean()) fail(where, "expected true or false, found " + j.dump());
  return j.get<bool>();
}

std::string Source::text(const Json& j, std::string_view where) const {
  if (!j.is_string()) fail(where, "expected a string, found " + j.dump());
  return j.get<std::string>();
}

// `count` must not exceed 4, the size of the vector; unused components stay 0. With a count of 3,
// [1, 2, 3] gives (1, 2, 3, 0), and a bad second element is reported at path/1.
glm::vec4 Source::numbers(const Json& j, int count, std::string_view where) const {
  if (!j.is_array() || static_cast<int>(j.size()) != count) {
    fail(where, "expected an array of " + std::to_string(count) + " numbers, found " + j.dump());
  }
  glm::vec4 v(0.0f);
  for (int i = 0; i < count; ++i) v[i] = number(j[static_cast<std::size_t>(i)], child(where, static_cast<std::size_t>(i)));
  return v;
}

std::string child(std::string_view where, std::string_view key) { return std::string(where) + "/" + std::string(key); }

std::string child(std::string_view where, std::size_t index) { return std::string(where) + "/" + std::to_string(index); }

Json read_file(const std::filesystem::path& path) {
  // Binary mode keeps the bytes as they are on disk, so positions in error messages match the
  // file.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(path.string() + ": cannot open the file");
  std::stringstream stream;
  stream << in.rdbuf();
  return parse_text(stream.str(), path.string());
}

Json parse_text(std::string_view text, const std::string& file) {
  // Runs before the parser, so a problem it finds is reported with line, column and JSON path, and
  // the text is never parsed.
  if (std::optional<JsonTextProblem> bad = check_json_text(text)) {
    throw AssetError(file + ":" + std::to_string(bad->line) + ":" + std::to_string(bad->column) + ": " +
                     bad->slashed_path() + ": " + bad->message);
  }
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& e) {
    // parse_error derives from Json::exception, so it has to be caught first; otherwise the
    // general handler would take it and the byte position would be lost.
    throw AssetError(file + ":" + json_syntax_message(e.what(), e.byte, text));
  } catch (const Json::exception& e) {
    throw AssetError(file + ": " + e.what());
  }
}

}  // namespace hb::anim_json
