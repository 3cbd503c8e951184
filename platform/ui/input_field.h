// A one-line text entry (the player's name). The typed text lives in `text`; the field shows
// it through text_component and shows the placeholder label only while it is empty. Ending
// the edit (the player submits or touches elsewhere) runs on_end_edit in order; handlers read
// `text`. The character limit counts 16-bit units, as the game's name rules count length.
// May touch: its two labels and the bound targets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"
#include "platform/ui/text.h"

namespace hb::ui {

class InputField : public Component {
 public:
  std::string text;
  int character_limit = 0;  // 0 for none
  Ref<Text> text_component;
  Ref<Text> placeholder;
  std::vector<BoundCall> on_end_edit;

  // Sets the text, cut at the limit on a character boundary.
  void set_text(std::string value);
  // Typing: adds at the end, as far as the limit allows.
  void append(std::string_view typed);
  // Removes the last character, as the backspace key does.
  void erase_last();
  // The player is done: runs on_end_edit in order.
  void end_edit();

  void set_focused(bool focused) { focused_ = focused; }
  bool focused() const { return focused_; }

  void start() override { refresh_labels(); }
  // Code may also write `text` directly; the labels follow on the next frame.
  void update() override { refresh_labels(); }
  void on_disable() override { focused_ = false; }

 private:
  void refresh_labels();
  bool focused_ = false;
};

// Length in UTF-16 units: characters beyond the basic plane count twice. A byte that is not
// valid UTF-8 counts as one.
int utf16_length(std::string_view utf8);
// The longest prefix of utf8 that ends on a character boundary and is at most max_units long.
std::string_view utf16_prefix(std::string_view utf8, int max_units);

}  // namespace hb::ui
