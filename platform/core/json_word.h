// The word a message uses for the kind of a JSON value ("an array", "a string"...), so the
// registry's field readers and the scene reader say "found an array" the same way.
// May touch: nothing.
#pragma once

#include <nlohmann/json.hpp>

namespace hb {

const char* json_type_word(const nlohmann::json& value);

}  // namespace hb
