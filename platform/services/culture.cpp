// Culture patterns, written and read by one small pattern interpreter.
#include "platform/services/culture.h"

#include <array>
#include <cctype>
#include <cstdlib>

namespace hb {
namespace {

// Writes and reads dates by walking a culture's pattern one run of equal letters at a time, so
// both directions follow the same text. Field letters become numbers or AM/PM, and every other
// character must appear literally. Parsing gathers the fields first, settles the hour once the
// whole pattern is read, and checks the date last. Cultures are found by name, by locale string or
// from the environment; an unknown name gets the invariant pattern.
struct KnownCulture {
  std::string_view name;
  std::string_view pattern;
};

constexpr std::array<KnownCulture, 5> kCultures = {{
    {"en-US", "M/d/yyyy h:mm:ss tt"},
    {"en-GB", "dd/MM/yyyy HH:mm:ss"},
    {"de-DE", "dd.MM.yyyy HH:mm:ss"},
    {"fr-FR", "dd/MM/yyyy HH:mm:ss"},
    {"ja-JP", "yyyy/MM/dd H:mm:ss"},
}};
constexpr std::string_view kInvariantPattern = "MM/dd/yyyy HH:mm:ss";

// Ignores letter case and lets an underscore in the first name stand for a hyphen, so "en_us"
// matches "en-US". The second name is taken as spelled in the table.
bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(a[i])));
    const char y = static_cast<char>(std::tolower(static_cast<unsigned char>(b[i])));
    if (x != y) {
      return false;
    }
  }
  return true;
}

// A run of one pattern letter: "yyyy", "MM", "d", "tt"...
struct Token {
  char letter;
  size_t length;
};

Token token_at(std::string_view pattern, size_t pos) {
  size_t end = pos;
  // Separators are grouped in the same way, so a token is either a run of one field letter or a
  // run of one literal character.
  while (end < pattern.size() && pattern[end] == pattern[pos]) {
    ++end;
  }
  return {pattern[pos], end - pos};
}

bool is_field_letter(char c) {
  return c == 'y' || c == 'M' || c == 'd' || c == 'h' || c == 'H' || c == 'm' || c == 's' ||
         c == 't';
}

int field_value(const CalendarFields& f, char letter) {
  switch (letter) {
    case 'y': return f.year;
    case 'M': return f.month;
    case 'd': return f.day;
    // Midnight and noon both read 12 on a 12-hour clock: hours 0 and 12 give 12, and 19 gives 7.
    case 'h': return f.hour % 12 == 0 ? 12 : f.hour % 12;
    case 'H': return f.hour;
    case 'm': return f.minute;
    default: return f.second;
  }
}

void append_number(std::string& out, int value, size_t min_digits) {
  std::string digits = std::to_string(value);
  // The pattern length is a minimum, not a limit: "d" writes 18 in full, and "yyyy" pads year 1 to
  // "0001".
  if (digits.size() < min_digits) {
    out.append(min_digits - digits.size(), '0');
  }
  out += digits;
}

// What parsing has read so far; the hour is kept apart until the AM/PM designator is known.
struct Parsed {
  CalendarFields fields;
  int hour12 = -1;
  int pm = -1;  // -1 absent, 0 AM, 1 PM
};

bool read_number(std::string_view text, size_t& pos, size_t min_digits, size_t max_digits,
                 int& value) {
  size_t count = 0;
  value = 0;
  while (count < max_digits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++count;
  }
  return count >= min_digits;
}

bool read_token(std::string_view text, size_t& pos, Token token, Parsed& parsed) {
  if (token.letter == 't') {
    const std::string_view rest = text.substr(pos);
    // Only capitals match. The position moves by two, the length of the designator itself.
    if (rest.substr(0, 2) == "AM" || rest.substr(0, 2) == "PM") {
      parsed.pm = rest[0] == 'P' ? 1 : 0;
      pos += 2;
      return true;
    }
    return false;
  }
  // Years need exactly four digits. Other fields take at least as many as the pattern has letters
  // and at most two, so "M" reads 1 or 12 while "MM" refuses a lone 1.
  const size_t min_digits = token.letter == 'y' ? 4 : token.length;
  const size_t max_digits = token.letter == 'y' ? 4 : 2;
  int value = 0;
  if (!read_number(text, pos, min_digits, max_digits, value)) {
    return false;
  }
  CalendarFields& f = parsed.fields;
  switch (token.letter) {
    case 'y': f.year = value; break;
    case 'M': f.month = value; break;
    case 'd': f.day = value; break;
    // Kept out of fields.hour because the designator comes later in the pattern; settle_hour joins
    // the two.
    case 'h': parsed.hour12 = value; break;
    case 'H': f.hour = value; break;
    case 'm': f.minute = value; break;
    default: f.second = value; break;
  }
  return true;
}

// A 12-hour clock needs its designator and a 24-hour one must not have one.
bool settle_hour(Parsed& parsed) {
  // No 12-hour value was read, so fields.hour already holds the final hour.
  if (parsed.hour12 < 0) {
    return parsed.pm < 0;
  }
  if (parsed.pm < 0 || parsed.hour12 < 1 || parsed.hour12 > 12) {
    return false;
  }
  // The remainder turns 12 into 0 before the afternoon is added: 12 AM gives 0, 12 PM gives 12 and
  // 7 PM gives 19.
  parsed.fields.hour = parsed.hour12 % 12 + (parsed.pm == 1 ? 12 : 0);
  return true;
}

}  // namespace

Culture Culture::from_name(std::string_view name) {
  for (const KnownCulture& known : kCultures) {
    if (same_name(name, known.name)) {
      return Culture(known.name, known.pattern);
    }
  }
  return invariant();
}

Culture Culture::from_locale(std::string_view locale) {
  // Cuts off the encoding and modifier, so "de_DE.UTF-8" becomes "de_DE". With neither present,
  // find_first_of returns npos and the whole text is kept.
  const std::string_view base = locale.substr(0, locale.find_first_of(".@"));
  // These locales name no region and get the en-US pattern, unlike an unknown region, which
  // from_name gives the invariant one.
  if (base.empty() || base == "C" || base == "POSIX") {
    return from_name("en-US");
  }
  return from_name(base);
}

Culture Culture::from_environment() {
  // The first variable that is set and not empty decides, in the POSIX order of precedence. A
  // locale missing from the table does not pass the choice on to the next variable.
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) {
      return from_locale(value);
    }
  }
  return from_name("en-US");
}

Culture Culture::invariant() { return Culture("", kInvariantPattern); }

std::string Culture::format(const CalendarFields& fields) const {
  std::string out;
  for (size_t pos = 0; pos < pattern_.size();) {
    const Token token = token_at(pattern_, pos);
    if (!is_field_letter(token.letter)) {
      out.append(pattern_.substr(pos, token.length));
    } else if (token.letter == 't') {
      out += fields.hour < 12 ? "AM" : "PM";
    } else {
      append_number(out, field_value(fields, token.letter), token.length);
    }
    pos += token.length;
  }
  return out;
}

std::optional<CalendarFields> Culture::parse(std::string_view text) const {
  Parsed parsed;
  size_t at = 0;
  for (size_t pos = 0; pos < pattern_.size();) {
    const Token token = token_at(pattern_, pos);
    if (!is_field_letter(token.letter)) {
      // Text that ends early gives a shorter piece and fails here, so the position never runs past
      // the end, where substr would throw.
      if (text.substr(at, token.length) != pattern_.substr(pos, token.length)) {
        return std::nullopt;
      }
      at += token.length;
    } else if (!read_token(text, at, token, parsed)) {
      return std::nullopt;
    }
    pos += token.length;
  }
  // The hour must be settled before valid_fields sees it. Text left over after the pattern is
  // refused, as are impossible dates such as 31 April.
  if (at != text.size() || !settle_hour(parsed) || !valid_fields(parsed.fields)) {
    return std::nullopt;
  }
  return parsed.fields;
}

}  // namespace hb
