/*
 * Maps the JSON library's value kinds to phrases carrying their own article, ready to drop into a
 * sentence; signed and unsigned integers share one phrase.
 */
#include "platform/core/json_word.h"

namespace hb {

const char* json_type_word(const nlohmann::json& value) {
  using Type = nlohmann::json::value_t;
  switch (value.type()) {
    case Type::null: return "null";
    case Type::boolean: return "a bool";
    case Type::number_integer:
    case Type::number_unsigned: return "an integer";
    case Type::number_float: return "a number";
    case Type::string: return "a string";
    case Type::array: return "an array";
    case Type::object: return "an object";
    default: return "an unreadable value";
  }
}

}  // namespace hb
