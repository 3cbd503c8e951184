// The typing step the two mission panels share. Messages are UTF-8 and a step shows whole
// characters, so a heading in another script never shows half a letter.
// May touch: the text it is given.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/text.h"

namespace hb {

// Characters (code points) in a UTF-8 text; a stray continuation byte counts as none.
int utf8_length(std::string_view text);
// The first `count` characters of a UTF-8 text (all of it when it is shorter).
std::string_view utf8_prefix(std::string_view text, int count);

// Shows the first character_index characters in target (when there is one) and counts one
// more, while character_index is not past the message. Returns whether it typed (and so the
// click should sound); once past the end a step does nothing.
bool typewriter_step(std::string_view message, int& character_index, ui::Text* target);

}  // namespace hb
