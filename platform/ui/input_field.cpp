#include "platform/ui/input_field.h"

#include <cstddef>
#include <utility>

namespace hb::ui {
namespace {

// Bytes of the UTF-8 sequence at the start of s and its UTF-16 units; a broken sequence is
// taken as one byte of one unit so that nothing is lost and nothing loops.
std::pair<std::size_t, int> next_character(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = 3;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  }
  if (lead >= 0xF5 || (lead >= 0x80 && lead < 0xC2) || length > s.size()) return {1, 1};
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return {1, 1};
  }
  return {length, length == 4 ? 2 : 1};
}

}  // namespace

int utf16_length(std::string_view utf8) {
  int units = 0;
  while (!utf8.empty()) {
    const auto [bytes, count] = next_character(utf8);
    units += count;
    utf8.remove_prefix(bytes);
  }
  return units;
}

std::string_view utf16_prefix(std::string_view utf8, int max_units) {
  std::size_t end = 0;
  int units = 0;
  while (end < utf8.size()) {
    const auto [bytes, count] = next_character(utf8.substr(end));
    if (units + count > max_units) break;
    units += count;
    end += bytes;
  }
  return utf8.substr(0, end);
}

void InputField::set_text(std::string value) {
  text = character_limit > 0 ? std::string(utf16_prefix(value, character_limit)) : std::move(value);
  refresh_labels();
}

void InputField::append(std::string_view typed) { set_text(text + std::string(typed)); }

void InputField::erase_last() {
  if (text.empty()) return;
  std::size_t last = text.size() - 1;
  // Step back over continuation bytes to the start of the last character.
  while (last > 0 && (static_cast<unsigned char>(text[last]) & 0xC0) == 0x80) --last;
  if (next_character(std::string_view(text).substr(last)).first != text.size() - last) last = text.size() - 1;
  set_text(text.substr(0, last));
}

void InputField::end_edit() {
  focused_ = false;
  invoke_all(on_end_edit);
}

void InputField::refresh_labels() {
  if (character_limit > 0 && utf16_length(text) > character_limit) text = std::string(utf16_prefix(text, character_limit));
  if (Text* label = text_component.get()) label->text = text;
  if (Text* hint = placeholder.get()) hint->set_enabled(text.empty());
}

}  // namespace hb::ui
