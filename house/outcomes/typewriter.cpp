// The typing step of the mission panels, on whole UTF-8 characters.
#include "house/outcomes/typewriter.h"

namespace hb {

namespace {

// UTF-8 continuation bytes have 10 as their top two bits; any other byte starts a character.
bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

}  // namespace

int utf8_length(std::string_view text) {
  int count = 0;
  for (char c : text) {
    if (!is_continuation(c)) ++count;
  }
  return count;
}

std::string_view utf8_prefix(std::string_view text, int count) {
  if (count <= 0) return text.substr(0, 0);
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (is_continuation(text[i])) continue;
    // Cuts only where the next character starts: for "aéb" and count 2 that is byte 3, so both
    // bytes of é stay.
    if (seen == count) return text.substr(0, i);
    ++seen;
  }
  return text;
}

bool typewriter_step(std::string_view message, int& character_index, ui::Text* target) {
  // An index equal to the length still types, so three characters take four steps, the first one
  // blank.
  if (character_index > utf8_length(message)) return false;
  if (target) target->text = std::string(utf8_prefix(message, character_index));
  ++character_index;
  return true;
}

}  // namespace hb
