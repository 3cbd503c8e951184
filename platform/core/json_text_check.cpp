// The JSON pre-check: one pass over the text with an explicit stack, never recursion, so the
// check itself is safe at any depth.
#include "platform/core/json_text_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

#include <nlohmann/json.hpp>

namespace hb {
namespace {

struct Level {
  bool is_object = false;
  bool want_key = false;
  std::string key;         // the current member's key (objects)
  std::size_t index = 0;   // the current element (arrays)
  std::map<std::string, std::size_t, std::less<>> keys;  // key -> offset of its first use
};

std::pair<int, int> line_column(std::string_view text, std::size_t offset) {
  int line = 1;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  return {line, static_cast<int>(offset - line_start) + 1};
}

// Where a bare word ends.
bool is_delimiter(char c) { return std::string_view(",]}: \t\r\n/\"{[").find(c) != std::string_view::npos; }

// A number literal beyond what a double holds: the JSON reader would throw without saying
// where it was.
bool overflows(std::string_view word) {
  const bool numeric = !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) ||
                                         (word[0] == '-' && word.size() > 1));
  if (!numeric) return false;
  const std::string copy(word);
  char* end = nullptr;
  const double v = std::strtod(copy.c_str(), &end);
  return end == copy.c_str() + copy.size() && std::isinf(v);
}

class Scanner {
 public:
  Scanner(std::string_view text, int max_depth) : text_(text), max_depth_(max_depth) {}

  // Stops at the first problem unless every_key: then keys written twice and numbers too large
  // are collected and the scan goes on (they change nothing about where it stands).
  std::vector<JsonTextProblem> run(bool every_key) {
    every_key_ = every_key;
    if (std::optional<JsonTextProblem> fatal = scan()) found_.push_back(std::move(*fatal));
    return std::move(found_);
  }

 private:
  std::optional<JsonTextProblem> scan() {
    // The JSON reader takes a NUL for the end of the text and would load the part before it
    // as if it were the whole file.
    if (const std::size_t nul = text_.find('\0'); nul != std::string_view::npos) {
      return problem(nul, {}, "a NUL byte: the file is damaged or is not text");
    }
    while (skip_space()) {
      const char c = text_[pos_];
      if (c == '{' || c == '[') {
        if (static_cast<int>(stack_.size()) >= max_depth_) {
          return problem(pos_, path_here(), "nested deeper than " + std::to_string(max_depth_) +
                                                " levels of objects and arrays, the most a file may hold");
        }
        Level level;
        level.is_object = c == '{';
        level.want_key = level.is_object;
        stack_.push_back(std::move(level));
        ++pos_;
      } else if (c == '}' || c == ']') {
        if (stack_.empty()) return std::nullopt;
        stack_.pop_back();
        ++pos_;
      } else if (c == ',') {
        if (stack_.empty()) return std::nullopt;
        Level& top = stack_.back();
        if (top.is_object) {
          top.want_key = true;
        } else {
          ++top.index;
        }
        ++pos_;
      } else if (c == ':') {
        ++pos_;
      } else if (c == '"') {
        const std::size_t start = pos_;
        std::optional<std::string> token = string_token();
        if (!token) return std::nullopt;
        if (!stack_.empty() && stack_.back().is_object && stack_.back().want_key) {
          Level& top = stack_.back();
          top.want_key = false;
          top.key = *token;
          auto [it, fresh] = top.keys.emplace(*token, start);
          if (!fresh) {
            const int first_line = line_column(text_, it->second).first;
            if (std::optional<JsonTextProblem> stop = note(problem(start, path_here(), "the key \"" + *token +
                "\" is written twice in one object (first on line " + std::to_string(first_line) +
                "); one of them is a mistake"))) {
              return stop;
            }
          }
        }
      } else {
        // A bare word (a number, true, null) or a stray byte (a lone '/'): at least one
        // byte is stepped over, or the scan would stand still on it for ever.
        const std::size_t start = pos_;
        ++pos_;
        while (pos_ < text_.size() && !is_delimiter(text_[pos_])) ++pos_;
        const std::string_view word = text_.substr(start, pos_ - start);
        if (overflows(word)) {
          if (std::optional<JsonTextProblem> stop = note(problem(start, path_here(), "the number " + std::string(word) +
                " is too large to hold (the most is about 1.8e308)"))) {
            return stop;
          }
        }
      }
    }
    return std::nullopt;
  }

  // A problem the scan can go on past: kept when every one is wanted, else the scan stops.
  std::optional<JsonTextProblem> note(JsonTextProblem p) {
    if (!every_key_) return p;
    found_.push_back(std::move(p));
    return std::nullopt;
  }

  // False at the end of the text.
  bool skip_space() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (text_.substr(pos_).starts_with("//")) {
        pos_ = std::min(text_.find('\n', pos_), text_.size());
      } else if (text_.substr(pos_).starts_with("/*")) {
        const std::size_t end = text_.find("*/", pos_ + 2);
        pos_ = end == std::string_view::npos ? text_.size() : end + 2;
      } else {
        return true;
      }
    }
    return false;
  }

  // The decoded string at pos_ (escapes resolved), or nothing when it is not well-formed.
  std::optional<std::string> string_token() {
    const std::size_t start = pos_++;
    bool escaped = false;
    while (pos_ < text_.size() && text_[pos_] != '"') {
      if (text_[pos_] == '\\') {
        escaped = true;
        ++pos_;
      }
      ++pos_;
    }
    if (pos_ >= text_.size()) return std::nullopt;
    ++pos_;
    const std::string_view raw = text_.substr(start, pos_ - start);
    if (!escaped) return std::string(raw.substr(1, raw.size() - 2));
    const nlohmann::json decoded = nlohmann::json::parse(raw, nullptr, false);
    if (!decoded.is_string()) return std::nullopt;
    return decoded.get<std::string>();
  }

  std::vector<JsonTextProblem::Step> path_here() const {
    std::vector<JsonTextProblem::Step> path;
    for (const Level& level : stack_) {
      if (level.is_object) {
        if (!level.key.empty() || !level.keys.empty()) path.push_back({level.key, 0, false});
      } else {
        path.push_back({"", level.index, true});
      }
    }
    return path;
  }

  JsonTextProblem problem(std::size_t offset, std::vector<JsonTextProblem::Step> path, std::string message) const {
    JsonTextProblem p;
    p.offset = offset;
    std::tie(p.line, p.column) = line_column(text_, offset);
    p.path = std::move(path);
    p.message = std::move(message);
    return p;
  }

  std::string_view text_;
  int max_depth_;
  bool every_key_ = false;
  std::vector<JsonTextProblem> found_;
  std::size_t pos_ = 0;
  std::vector<Level> stack_;
};

bool plain_key(const std::string& key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_';
  });
}

}  // namespace

std::string JsonTextProblem::dotted_path() const {
  std::string out;
  for (const Step& step : path) {
    if (step.is_index) {
      out += "[" + std::to_string(step.index) + "]";
    } else if (plain_key(step.key)) {
      out += (out.empty() ? "" : ".") + step.key;
    } else {
      // The key is raw bytes from a file not yet parsed: bytes that are not UTF-8 are shown
      // replaced rather than thrown over, so the problem is still reported.
      out += "[" + nlohmann::json(step.key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "]";
    }
  }
  return out;
}

std::string JsonTextProblem::slashed_path() const {
  std::string out;
  for (const Step& step : path) out += "/" + (step.is_index ? std::to_string(step.index) : step.key);
  return out.empty() ? "/" : out;
}

std::string json_syntax_message(std::string_view what, std::size_t byte, std::string_view text) {
  const auto [line, column] = line_column(text, byte > 0 ? byte - 1 : 0);
  const std::size_t syntax = what.find("syntax error");
  if (syntax != std::string_view::npos) what = what.substr(syntax);
  return std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON: " + std::string(what);
}

std::optional<JsonTextProblem> check_json_text(std::string_view text, int max_depth) {
  std::vector<JsonTextProblem> found = Scanner(text, max_depth).run(false);
  if (found.empty()) return std::nullopt;
  return std::move(found.front());
}

std::vector<JsonTextProblem> check_json_text_all(std::string_view text, int max_depth) {
  return Scanner(text, max_depth).run(true);
}

}  // namespace hb
