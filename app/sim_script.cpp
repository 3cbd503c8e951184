// Scenario script parsing: words, numbers and the command table. Reads text only.
#include "app/sim_script.h"
#include "platform/core/parse_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace hb::app::sim {
namespace {

// Longer runs are almost always a typo ("wait 36000" for "wait 3600"); a day of play is the
// most any feature needs, since the clock can be set with --now instead of waited out.
constexpr double kMaxSeconds = 86'400;
// The range message in parse_command spells this limit out as a literal, so change both together.
constexpr int kMaxFrames = 10'000'000;

// The text is an owned copy with its quotes stripped, while end still refers to the original line.
// That lets the rest of a line be cut out by position with its own quotes and spacing intact.
struct Word {
  std::string text;  // without quotes
  std::size_t end;   // offset just past the word in the line
};

// The carriage return matters for files with CRLF line ends: parse_script cuts at '\n' only, so
// `wait 5\r` arrives here and must still yield the word `5`.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Returns a view into the same characters, so the result lives no longer than its source. An
// all-blank input gives an empty view.
std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The line's words. A word starting with '"' runs to the next '"', so a path or key may hold
// blanks. comment_word is the index of the first word that starts with '#' (words.size() if
// none); commands that end in a rest-of-line text ignore it.
struct Words {
  std::vector<Word> words;
  std::size_t comment_word = 0;
  // A quote left open is harmless inside a trailing text; it is an error only when the
  // command reads that word as a word.
  std::size_t unclosed_quote = std::string_view::npos;
};

// Cuts the line in one pass. A quote is special only at the start of a word: `"a b"c` gives the
// two words `a b` and `c`, while `a"b c` gives `a"b` and `c`.
Words split(std::string_view line) {
  Words result;
  bool seen_comment = false;
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i >= line.size()) break;
    // Only a word that begins with '#' opens a comment, so `Door#2` stays a plain word and `"#2"`
    // does too, since it begins with the quote. The index is taken before the word is pushed,
    // which leaves the '#' word itself out of count().
    if (!seen_comment && line[i] == '#') {
      seen_comment = true;
      result.comment_word = result.words.size();
    }
    if (line[i] == '"') {
      const std::size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        // Inside a comment an open quote means nothing, and the words there are past comment_word
        // anyway, so the scan can just end.
        if (seen_comment) break;
        // The whole remainder, any '#' in it included, becomes one last word. It is only marked
        // here, and word() throws if a command asks for it. So `type Name "Bob` parses, because
        // its text comes from rest_after(1), but `press "HUD/Shop` does not.
        result.unclosed_quote = result.words.size();
        result.words.push_back({std::string(line.substr(i + 1)), line.size()});
        break;
      }
      // The end lies past the closing quote, so rest_after never starts with a leftover quote. An
      // empty pair of quotes still makes a word, an empty one, and it counts.
      result.words.push_back({std::string(line.substr(i + 1, close - i - 1)), close + 1});
      i = close + 1;
      continue;
    }
    const std::size_t start = i;
    while (i < line.size() && !is_blank(line[i])) ++i;
    result.words.push_back({std::string(line.substr(start, i - start)), i});
  }
  // With no comment the index equals the number of words, so count() covers them all and source()
  // can tell that there is nothing to cut off.
  if (!seen_comment) result.comment_word = result.words.size();
  return result;
}

// A failed parse: thrown inside this file only, turned into a ParseError by parse_line.
struct Bad {
  std::string message;
};

// Gives the command functions two ways to read one line: numbered words without quotes, and the
// verbatim rest after a word. word() and rest_after() do not check their index against the number
// of words, so callers first establish it with count() or one of the expect_ methods.
class LineParser {
 public:
  LineParser(std::string_view line, Words words) : line_(line), words_(std::move(words)) {}

  // Stops at the comment: `press HUD/Shop # buy` has a count of 2 although more words were split
  // off.
  std::size_t count() const { return words_.comment_word; }
  const std::string& word(std::size_t i) const {
    if (i == words_.unclosed_quote) throw Bad{"the quote before " + quoted(words_.words[i].text) + " is not closed"};
    return words_.words[i].text;
  }

  // The words of a command with a fixed number of them, comment excluded.
  void expect_words(std::size_t n, std::string_view usage) const {
    if (count() != n) throw Bad{"expected `" + std::string(usage) + "`"};
  }
  void expect_words_between(std::size_t low, std::size_t high, std::string_view usage) const {
    if (count() < low || count() > high) throw Bad{"expected `" + std::string(usage) + "`"};
  }
  // For commands that end in a text: at least n words before it, none of them a comment.
  void expect_prefix(std::size_t n, std::string_view usage) const {
    // The text itself may still start with '#': `expect text HUD/Cash #5` has a count of 3, which
    // is enough here, and rest_after(2) then returns `#5`. With exactly n words and nothing after
    // them the text is empty.
    if (count() < n) throw Bad{"expected `" + std::string(usage) + "`"};
  }

  // Everything after word i, verbatim but trimmed.
  std::string rest_after(std::size_t i) const { return std::string(trim(line_.substr(words_.words[i].end))); }

  // The line for the report: without its comment unless the command keeps the whole rest.
  std::string source(bool keeps_rest) const {
    // A command that keeps its rest took the '#' part as data, so the report must show it as well.
    if (keeps_rest || words_.comment_word == words_.words.size()) return std::string(trim(line_));
    if (words_.comment_word == 0) return {};
    // Cuts at the end of the last word before the comment, closing quote included: `press
    // "HUD/Shop" # buy` is reported as `press "HUD/Shop"`.
    return std::string(trim(line_.substr(0, words_.words[words_.comment_word - 1].end)));
  }

 private:
  // A view, not a copy: the caller's text must outlive the parser. What rest_after() and source()
  // return is copied out of it.
  std::string_view line_;
  Words words_;
};

std::optional<long long> to_integer(std::string_view s) {
  long long v = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // from_chars takes a leading minus but not a plus, so the plus is skipped by hand.
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = std::from_chars(first, last, v);
  // Requires the whole word to be consumed, so `12abc` and `1.5` are no integers. Overflow of long
  // long also ends here, through ec.
  if (ec != std::errc() || end != last || first == last) return std::nullopt;
  return v;
}

std::optional<double> to_number(std::string_view s) {
  double v = 0;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  if (first != last && *first == '+') ++first;
  const auto [end, ec] = parse_double(first, last, v);
  // Infinities and NaN are refused here because the range checks in the callers rely on it: a
  // comparison such as v < 0 is false for NaN and would let it through.
  if (ec != std::errc() || end != last || first == last || !std::isfinite(v)) return std::nullopt;
  return v;
}

int read_int32(const std::string& s, std::string_view what) {
  const std::optional<long long> v = to_integer(s);
  if (!v) throw Bad{quoted(s) + " is not a whole number (" + std::string(what) + ")"};
  // The comparison is made in long long, before the cast, so 2147483648 is reported instead of
  // changing its value in the narrowing.
  if (*v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) {
    throw Bad{quoted(s) + " does not fit a 32-bit integer (" + std::string(what) + ")"};
  }
  return static_cast<int>(*v);
}

double read_number(const std::string& s, std::string_view what) {
  const std::optional<double> v = to_number(s);
  if (!v) throw Bad{quoted(s) + " is not a number (" + std::string(what) + ")"};
  return *v;
}

double read_seconds(const std::string& s) {
  const double v = read_number(s, "seconds");
  if (v < 0) throw Bad{"seconds cannot be negative, found " + s};
  // Both ends are allowed, 0 and 86400. The number in the message is a literal and has to follow
  // kMaxSeconds.
  if (v > kMaxSeconds) throw Bad{"at most 86400 seconds (a day) at a time, found " + s};
  return v;
}

float read_axis(const std::string& s, std::string_view name) {
  const double v = read_number(s, name);
  // Checked as a double before narrowing, so a value just above 1 cannot round to 1 as a float and
  // pass.
  if (v < -1 || v > 1) throw Bad{std::string(name) + " must be within -1..1, found " + s};
  return static_cast<float>(v);
}

float read_degrees(const std::string& s, std::string_view name) {
  const double v = read_number(s, name);
  // Bounds the value while a float can still resolve it: near a million degrees neighbouring
  // floats are 0.0625 apart.
  if (std::abs(v) > 1e6) throw Bad{std::string(name) + " is out of range, found " + s};
  return static_cast<float>(v);
}

bool read_bool(const std::string& s) {
  if (s == "true") return true;
  if (s == "false") return false;
  throw Bad{"expected true or false, found " + quoted(s)};
}

// A word that reads as an integer is an index, anything else a name or file: `3` gives index 3,
// `MainMenu` a name. Quotes are gone by now, so `"3"` is an index too.
SceneTarget read_scene(const std::string& s) {
  if (const std::optional<long long> index = to_integer(s)) {
    if (*index < 0 || *index > std::numeric_limits<int>::max()) {
      throw Bad{"a build index is 0 or more, found " + s};
    }
    return {static_cast<int>(*index), {}};
  }
  return {std::nullopt, s};
}

// What a command function hands back to parse_line. keeps_rest is true when the command took its
// last argument through rest_after, and it decides whether source() keeps a '#' part in the
// report.
struct Parsed {
  Command command;
  bool keeps_rest = false;
};

Parsed parse_pref(const LineParser& p) {
  // Each count() test comes before the word() it guards, so a short line such as `pref set` falls
  // through to the usage error at the end instead of reading past the words.
  if (p.count() >= 2 && p.word(1) == "delete") {
    p.expect_words(3, "pref delete KEY");
    return {PrefDelete{p.word(2)}};
  }
  if (p.count() >= 3 && p.word(1) == "set" && p.word(2) == "int") {
    p.expect_words(5, "pref set int KEY VALUE");
    return {PrefSetInt{p.word(3), read_int32(p.word(4), "the value")}};
  }
  if (p.count() >= 3 && p.word(1) == "set" && p.word(2) == "string") {
    p.expect_prefix(4, "pref set string KEY TEXT...");
    // The text is stored as written, quotes and '#' included: `pref set string Name "A B" # x`
    // sets `"A B" # x`.
    return {PrefSetString{p.word(3), p.rest_after(3)}, true};
  }
  throw Bad{"expected `pref set int KEY VALUE`, `pref set string KEY TEXT...` or `pref delete KEY`"};
}

// ---- the advert network's commands

bool read_on_off(const std::string& s) {
  if (s == "on") return true;
  if (s == "off") return false;
  throw Bad{"expected on or off, found " + quoted(s)};
}

Parsed parse_ads(const LineParser& p) {
  // Has no backtick at either end because the throw below adds the outer pair; the inner ones
  // separate the forms.
  constexpr std::string_view kUsage =
      "ads network on|off`, `ads fill on|off`, `ads delay SECONDS`, `ads finish reward|no-reward` or "
      "`ads background|foreground";
  const std::string what = p.count() >= 2 ? p.word(1) : std::string();
  using Kind = AdNetworkStep::Kind;
  if (what == "network" || what == "fill") {
    p.expect_words(3, what == "network" ? "ads network on|off" : "ads fill on|off");
    return {AdNetworkStep{what == "network" ? Kind::network : Kind::fill, read_on_off(p.word(2)), 0}};
  }
  if (what == "delay") {
    p.expect_words(3, "ads delay SECONDS");
    // Only the seconds carry the setting here; the flag is filled in because the step is built by
    // position.
    return {AdNetworkStep{Kind::delay, true, read_seconds(p.word(2))}};
  }
  if (what == "finish") {
    p.expect_words(3, "ads finish reward|no-reward");
    const std::string& how = p.word(2);
    if (how != "reward" && how != "no-reward") throw Bad{"expected reward or no-reward, found " + quoted(how)};
    return {AdNetworkStep{Kind::finish, how == "reward", 0}};
  }
  if (what == "background" || what == "foreground") {
    p.expect_words(2, "ads background|foreground");
    // One kind serves both words, with true standing for foreground.
    return {AdNetworkStep{Kind::app_state, what == "foreground", 0}};
  }
  throw Bad{"expected `" + std::string(kUsage) + "`"};
}

Parsed parse_expect_advert(const LineParser& p) {
  const std::string kind = p.count() >= 3 ? p.word(2) : std::string();
  // The banners take a state as a fourth word, the other adverts do not. That is why they are
  // split off before the three-word check, which also catches a missing kind.
  if (kind == "banner" || kind == "rect-banner") {
    p.expect_words(4, "expect advert banner|rect-banner shown|hidden");
    const std::string& state = p.word(3);
    if (state != "shown" && state != "hidden") throw Bad{"expected shown or hidden, found " + quoted(state)};
    return {ExpectAdvert{kind, state == "shown"}};
  }
  p.expect_words(3, "expect advert none|interstitial|rewarded|app-open");
  if (kind != "none" && kind != "interstitial" && kind != "rewarded" && kind != "app-open") {
    throw Bad{"unknown advert " + quoted(kind) + " (none, interstitial, rewarded, app-open, banner, rect-banner)"};
  }
  // No state is given, as opposed to a state of false, which means a banner expected to be hidden.
  return {ExpectAdvert{kind, std::nullopt}};
}

Parsed parse_expect(const LineParser& p) {
  const std::string what = p.count() >= 2 ? p.word(1) : std::string();
  if (what == "pref" && p.count() >= 3 && p.word(2) == "int") {
    p.expect_words(5, "expect pref int KEY VALUE");
    return {ExpectPrefInt{p.word(3), read_int32(p.word(4), "the value")}};
  }
  if (what == "pref" && p.count() >= 3 && p.word(2) == "string") {
    p.expect_prefix(4, "expect pref string KEY TEXT...");
    return {ExpectPrefString{p.word(3), p.rest_after(3)}, true};
  }
  // Reached when the third word is neither int nor string, or is absent; without it the line would
  // end as an unknown expectation.
  if (what == "pref") throw Bad{"expected `expect pref int KEY VALUE` or `expect pref string KEY TEXT...`"};
  if (what == "active") {
    p.expect_words(4, "expect active PATH true|false");
    return {ExpectActive{p.word(2), read_bool(p.word(3))}};
  }
  if (what == "field") {
    p.expect_prefix(6, "expect field PATH COMPONENT FIELD VALUE");
    // The value starts at word 5 and runs to the end of the line, so JSON with blanks in it, such
    // as `[1, 2]`, arrives whole.
    std::string value = p.rest_after(4);
    return {ExpectField{p.word(2), p.word(3), p.word(4), std::move(value)}, true};
  }
  if (what == "text") {
    p.expect_prefix(3, "expect text PATH TEXT...");
    return {ExpectText{p.word(2), p.rest_after(2)}, true};
  }
  if (what == "near" || what == "far") {
    p.expect_words(5, "expect " + what + " PATH OTHER_PATH DISTANCE");
    const double d = read_number(p.word(4), "the distance");
    if (d < 0) throw Bad{"a distance cannot be negative, found " + p.word(4)};
    // near and far share one step type; the last flag tells them apart.
    return {ExpectNear{p.word(2), p.word(3), static_cast<float>(d), what == "near"}};
  }
  if (what == "scene") {
    p.expect_words(3, "expect scene INDEX_OR_NAME");
    return {ExpectScene{read_scene(p.word(2))}};
  }
  if (what == "event") {
    p.expect_prefix(3, "expect event NAME");
    // Takes everything after `event`, so a name may contain blanks. The count of 3 makes sure that
    // there is at least one word of it.
    return {ExpectEvent{p.rest_after(1)}, true};
  }
  if (what == "advert") return parse_expect_advert(p);
  if (what == "replay") {
    p.expect_words_between(2, 3, "expect replay [TOLERANCE_METRES]");
    // When the tolerance is left out, the default from ExpectReplay itself stands.
    ExpectReplay replay;
    if (p.count() == 3) {
      const double d = read_number(p.word(2), "the tolerance");
      if (d < 0) throw Bad{"a tolerance cannot be negative, found " + p.word(2)};
      replay.tolerance = static_cast<float>(d);
    }
    return {replay};
  }
  if (what == "focus") {
    p.expect_words(3, "expect focus PATH|none");
    // `none` is passed on like a path; it is not told apart at this stage.
    return {ExpectInput{ExpectInput::Kind::focus, p.word(2)}};
  }
  if (what == "volume") {
    p.expect_words(4, "expect volume PATH VALUE");
    return {ExpectInput{ExpectInput::Kind::volume, p.word(2), static_cast<float>(read_number(p.word(3), "the volume"))}};
  }
  if (what == "yaw" || what == "pitch") {
    p.expect_words(4, "expect " + what + " PATH DEGREES");
    // The word itself doubles as the name in the range error, so a bad pitch is reported as pitch.
    return {ExpectInput{what == "yaw" ? ExpectInput::Kind::yaw : ExpectInput::Kind::pitch, p.word(2),
                        read_degrees(p.word(3), what)}};
  }
  if (what == "caption" || what == "warning") {
    p.expect_prefix(3, "expect " + what + " TEXT...");
    return {ExpectInput{what == "caption" ? ExpectInput::Kind::caption : ExpectInput::Kind::warning, p.rest_after(1)},
            true};
  }
  if (what == "joystick") {
    p.expect_words(4, "expect joystick X Y");
    return {ExpectInput{ExpectInput::Kind::joystick, "", read_axis(p.word(2), "X"), read_axis(p.word(3), "Y")}};
  }
  // The list is written by hand, so a new branch above needs its word added here.
  throw Bad{"unknown expectation " + quoted(what) +
            " (expect pref, active, field, text, near, far, scene, event, advert, replay, focus, volume, yaw, pitch, joystick, "
            "caption or warning)"};
}

float read_pixels(const std::string& s, std::string_view what) {
  const double v = read_number(s, what);
  if (std::abs(v) > 100'000) throw Bad{std::string(what) + " is at most 100000 pixels, found " + s};
  return static_cast<float>(v);
}

Parsed parse_input(const LineParser& p) {
  if (p.count() < 2) throw Bad{"expected `input key|pad|drag|stick|finger|lift ...`"};
  const std::string& what = p.word(1);
  using K = InputStep::Kind;
  if (what == "key") {
    p.expect_words_between(3, 4, "input key NAME [SECONDS]");
    // InputStep is filled by position: kind, name, two pairs of numbers, then seconds. The four
    // zeros are there to reach the seconds, which are 0 when the line gives none.
    return {InputStep{K::key, p.word(2), 0, 0, 0, 0, p.count() == 4 ? read_seconds(p.word(3)) : 0.0}};
  }
  if (what == "pad") {
    p.expect_words(3, "input pad NAME");
    return {InputStep{K::pad, p.word(2)}};
  }
  if (what == "drag") {
    p.expect_words(4, "input drag DX DY");
    return {InputStep{K::drag, "", read_pixels(p.word(2), "DX"), read_pixels(p.word(3), "DY")}};
  }
  if (what == "stick") {
    p.expect_words(6, "input stick left|right X Y SECONDS");
    if (p.word(2) != "left" && p.word(2) != "right") throw Bad{"a stick is left or right, found " + quoted(p.word(2))};
    // The stick uses the first pair for its axes and leaves the second at 0; a finger below uses
    // both, position first and then movement.
    return {InputStep{K::stick, p.word(2), read_axis(p.word(3), "X"), read_axis(p.word(4), "Y"), 0, 0,
                      read_seconds(p.word(5))}};
  }
  if (what == "finger") {
    p.expect_words(7, "input finger X Y DX DY SECONDS");
    return {InputStep{K::finger, "", read_pixels(p.word(2), "X"), read_pixels(p.word(3), "Y"),
                      read_pixels(p.word(4), "DX"), read_pixels(p.word(5), "DY"), read_seconds(p.word(6))}};
  }
  if (what == "lift") {
    p.expect_words(2, "input lift");
    return {InputStep{K::lift}};
  }
  throw Bad{"unknown input " + quoted(what) + " (input key, pad, drag, stick, finger or lift)"};
}

Parsed parse_command(const LineParser& p) {
  // Word 0 exists because parse_line has already turned away lines with no word before the
  // comment. It can still throw, when the line opens with an unclosed quote.
  const std::string& name = p.word(0);
  if (name == "wait") {
    p.expect_words(2, "wait SECONDS");
    return {Wait{read_seconds(p.word(1))}};
  }
  if (name == "frames") {
    p.expect_words(2, "frames N");
    const int n = read_int32(p.word(1), "a frame count");
    if (n < 0 || n > kMaxFrames) throw Bad{"a frame count is 0..10000000, found " + p.word(1)};
    return {Frames{n}};
  }
  if (name == "press") {
    p.expect_words(2, "press PATH");
    return {Press{p.word(1)}};
  }
  if (name == "call") {
    p.expect_prefix(4, "call PATH COMPONENT OPERATION [ARG]");
    std::string arg = p.rest_after(3);
    // An absent argument becomes nullopt, not an empty string. Since the rest is verbatim, `call A
    // B C # note` passes `# note` as the argument.
    return {Call{p.word(1), p.word(2), p.word(3), arg.empty() ? std::nullopt : std::optional(std::move(arg))},
            true};
  }
  if (name == "type") {
    p.expect_prefix(2, "type PATH TEXT...");
    return {Type{p.word(1), p.rest_after(1)}, true};
  }
  if (name == "pref") return parse_pref(p);
  if (name == "joystick") {
    p.expect_words(4, "joystick X Y SECONDS");
    return {HoldJoystick{read_axis(p.word(1), "X"), read_axis(p.word(2), "Y"), read_seconds(p.word(3))}};
  }
  if (name == "key") {
    p.expect_words(2, "key context|run|pause");
    const std::string& action = p.word(1);
    if (action != "context" && action != "run" && action != "pause") {
      throw Bad{"a key is context, run or pause, found " + quoted(action)};
    }
    return {Key{action}};
  }
  if (name == "turn") {
    p.expect_words_between(2, 3, "turn YAW_DEGREES [PITCH_DEGREES]");
    // A missing pitch means 0 degrees, so `turn 90` is the same as `turn 90 0`.
    const float pitch = p.count() == 3 ? read_degrees(p.word(2), "pitch") : 0.0f;
    return {Turn{read_degrees(p.word(1), "yaw"), pitch}};
  }
  if (name == "load") {
    p.expect_words(2, "load INDEX_OR_NAME");
    return {Load{read_scene(p.word(1))}};
  }
  if (name == "expect") return parse_expect(p);
  if (name == "place") {
    p.expect_words(4, "place PATH AT SPOT_PATH");
    // The literal word must be in capitals; `at` is refused.
    if (p.word(2) != "AT") throw Bad{"expected `place PATH AT SPOT_PATH`, found " + quoted(p.word(2)) + " for AT"};
    return {Place{p.word(1), p.word(3)}};
  }
  if (name == "walk-to") {
    p.expect_words(2, "walk-to SPOT_PATH");
    return {WalkTo{p.word(1)}};
  }
  if (name == "ads") return parse_ads(p);
  if (name == "face") {
    p.expect_words(2, "face SPOT_PATH");
    return {Face{p.word(1)}};
  }
  if (name == "input") return parse_input(p);
  throw Bad{"unknown command " + quoted(name)};
}

}  // namespace

// Works from a hand-kept list: a new expectation type has to be added here as well, and the
// compiler will not point out that it is absent.
bool is_expectation(const Command& command) {
  return std::holds_alternative<ExpectPrefInt>(command) || std::holds_alternative<ExpectPrefString>(command) ||
         std::holds_alternative<ExpectActive>(command) || std::holds_alternative<ExpectField>(command) ||
         std::holds_alternative<ExpectText>(command) || std::holds_alternative<ExpectScene>(command) ||
         std::holds_alternative<ExpectEvent>(command) || std::holds_alternative<ExpectAdvert>(command) ||
         std::holds_alternative<ExpectNear>(command) || std::holds_alternative<ExpectReplay>(command) ||
         std::holds_alternative<ExpectInput>(command);
}

// Has three outcomes: a step; nullopt with an empty error for a blank or comment line; nullopt
// with a message for a bad line. The error pointer is written to unconditionally, so it must not
// be null.
std::optional<Step> parse_line(std::string_view line, int line_number, std::string* error) {
  error->clear();
  Words words = split(line);
  // Must be tested before the words are moved into the parser, and it also keeps parse_command
  // from asking for a word 0 that does not exist.
  if (words.comment_word == 0) return std::nullopt;  // blank or comment
  const LineParser parser(line, std::move(words));
  try {
    Parsed parsed = parse_command(parser);
    return Step{line_number, parser.source(parsed.keeps_rest), std::move(parsed.command)};
  } catch (const Bad& bad) {
    *error = bad.message;
    return std::nullopt;
  }
}

Script parse_script(std::string_view text) {
  // Editors on some systems open a UTF-8 file with a byte-order mark; it is not a command.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  // Left in place, the mark would become part of the first word and make the first command
  // unknown.
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  Script script;
  std::string error;
  int line_number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // The last line may lack a newline: find then returns npos and min turns it into the end of
    // the text. The next start lies past the end, which stops the loop. For `a\nb` the lines are
    // `a` and `b`, and a final newline adds no empty line.
    const std::size_t newline = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, newline - start);
    start = newline + 1;
    // Counts blank and comment lines too, so the numbers match what an editor shows.
    ++line_number;
    if (std::optional<Step> step = parse_line(line, line_number, &error)) {
      script.steps.push_back(std::move(*step));
    } else if (!error.empty()) {
      // A bad line does not end the parse, so one pass collects the errors of the whole script.
      // The steps that did parse are returned beside them, and callers have to look at errors
      // before running any.
      script.errors.push_back({line_number, std::string(trim(line)), error});
    }
  }
  return script;
}

}  // namespace hb::app::sim
