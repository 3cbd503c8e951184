// A look at JSON text before it is parsed: nesting deeper than the content files can need,
// an object that names the same key twice, and a number too large for any field. Every reader of our JSON data (scenes, prefabs,
// the catalogue, animation clips and controllers, the sound list) asks this first, so that a
// file nested thousands deep is refused instead of overflowing the stack of whatever walks it
// recursively, and a key written twice is refused like a typo instead of the last one winning.
// May touch: nothing (reads the text it is given).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hb {

// Objects and arrays inside each other. The deepest content file (the HUD prefab) has 16.
inline constexpr int kMaxJsonDepth = 64;

struct JsonTextProblem {
  std::size_t offset = 0;  // byte where the offending bracket or key starts
  int line = 1;
  int column = 1;
  // Where it sits: keys and array indexes from the document's top, outermost first.
  struct Step {
    std::string key;  // empty for an array element
    std::size_t index = 0;
    bool is_index = false;
  };
  std::vector<Step> path;
  std::string message;

  std::string dotted_path() const;   // objects[0].children[2]["odd key"]
  std::string slashed_path() const;  // /objects/0/children/2/odd key
};

// A NUL byte anywhere is refused first (the parser would stop at it and load what came
// before). Then the first problem in reading order, or nothing. Text that is not well-formed JSON is left to
// the parser to report: the check stops quietly where the text stops making sense. Comments
// (// and /* */) are skipped, as the scene reader allows them.
std::optional<JsonTextProblem> check_json_text(std::string_view text, int max_depth = kMaxJsonDepth);
// Every key written twice and every number too large, in reading order, and then the NUL or
// depth problem that stopped the scan if there was one: for a checker that reports them all.
std::vector<JsonTextProblem> check_json_text_all(std::string_view text, int max_depth = kMaxJsonDepth);

// The JSON reader's syntax error (its what() and byte) as "LINE:COLUMN: malformed JSON: ...",
// without the reader's own "[json.exception...] parse error at ..." tag.
std::string json_syntax_message(std::string_view what, std::size_t byte, std::string_view text);

}  // namespace hb
