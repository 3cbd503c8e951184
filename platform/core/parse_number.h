// std::from_chars for a double, also where the standard library has none for floating point
// (libc++ before 20, the browser build's): there strtod reads the same text, held to what
// from_chars accepts (no leading blanks, no '+', no hexadecimal).
// May touch: nothing.
#pragma once

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace hb {

inline std::from_chars_result parse_double(const char* first, const char* last, double& value) {
#if !defined(_LIBCPP_VERSION)
  return std::from_chars(first, last, value);
#else
  const std::string text(first, last);
  const bool plain = !text.empty() && text[0] != ' ' && text[0] != '\t' && text[0] != '+' &&
                     text.find_first_of("xX") == std::string::npos && text.find('\n') == std::string::npos;
  if (!plain) return {first, std::errc::invalid_argument};
  char* end = nullptr;
  const double read = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  value = read;
  return {first + (end - text.c_str()), std::errc()};
#endif
}

}  // namespace hb
