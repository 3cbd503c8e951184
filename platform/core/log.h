// The console log: one line per message, to stderr and, once a data folder is known, to
// housebreak.log in it. Game texts that the game logs verbatim go through info().
#pragma once

#include <filesystem>
#include <string_view>

namespace hb::log {

enum class Level { info, warning, error };

void info(std::string_view message);
void warning(std::string_view message);
void error(std::string_view message);

// Also append every later line to this file (created if absent). Failure to open is itself
// reported on stderr and otherwise ignored: a log must never stop the game.
void open_file(const std::filesystem::path& path);
void close_file();

// Lines at or above this level reach stderr (the file gets everything). Tests and the
// scenario runner raise it to keep their output readable.
void set_console_level(Level level);

}  // namespace hb::log
