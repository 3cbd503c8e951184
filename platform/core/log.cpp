/*
 * Funnels the three public calls into one write, which holds a single mutex while it sends a line
 * to stderr, the log file or both; the setters take the same mutex, so neither file nor level
 * changes in mid-line.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>

namespace hb::log {
namespace {

// The log is reached from the advert worker thread too, so it is the one place with a lock.
struct Sink {
  std::mutex mutex;
  std::ofstream file;
  Level console_level = Level::info;
};

Sink& sink() {
  static Sink instance;
  return instance;
}

void write(Level level, std::string_view message) {
  // Indexed by the numeric value of Level, so the order must match the enum's.
  static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  const char* prefix = kPrefix[static_cast<int>(level)];
  if (level >= s.console_level) {
    std::cerr << prefix << message << '\n';
  }
  if (s.file.is_open()) {
    s.file << prefix << message << '\n';
    s.file.flush();
  }
}

}  // namespace

void info(std::string_view message) { write(Level::info, message); }
void warning(std::string_view message) { write(Level::warning, message); }
void error(std::string_view message) { write(Level::error, message); }

void open_file(const std::filesystem::path& path) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  // An ofstream that is already open refuses a second open, so the previous file is closed first.
  s.file.close();
  s.file.open(path, std::ios::app);
  if (!s.file.is_open()) {
    std::cerr << "warning: cannot open log file " << path.string() << '\n';
  }
}

void close_file() {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.file.close();
}

void set_console_level(Level level) {
  Sink& s = sink();
  std::lock_guard lock(s.mutex);
  s.console_level = level;
}

}  // namespace hb::log
