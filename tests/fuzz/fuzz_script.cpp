// Fuzz target: the scenario-script parser. Any bytes must parse into steps and errors without
// a crash, every error must name a line of the text, and a script that parsed must parse the
// same again from its steps' own source lines. May touch: nothing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/sim_script.h"

namespace {

void require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

int lines_in(std::string_view text) {
  int lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const hb::app::sim::Script script = hb::app::sim::parse_script(text);
  const int lines = lines_in(text);
  for (const auto& error : script.errors) {
    require(error.line >= 1 && error.line <= lines, "an error names a line outside the script");
    require(!error.message.empty(), "an error without a message");
  }
  for (const auto& step : script.steps) {
    require(step.line >= 1 && step.line <= lines, "a step names a line outside the script");
    std::string error;
    const auto again = hb::app::sim::parse_line(step.source, step.line, &error);
    require(again.has_value(), "a step's own source line does not parse again");
    require(again->command == step.command, "a step's own source line parses to another command");
  }
  return 0;
}
