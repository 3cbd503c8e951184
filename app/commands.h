// The housebreak command line: which mode to run and with what. main() only calls run().
//   housebreak [--data-dir DIR]                 the window
//   housebreak sim [options]                    a scene headless, driven by a script
//   housebreak check-scenes [--content DIR]     every scene file checked
//   housebreak events [--data-dir DIR]          the analytics event log
//   housebreak --help | --version
// Exit status: 0 done, 1 the command found problems, 2 the command line is wrong.
// May touch: the data folder named or resolved, the content folder (read only).
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace hb::app {

struct Io {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

// args are the words after the program's name.
int run(std::span<const std::string_view> args);
int run(std::span<const std::string_view> args, const Io& io);

}  // namespace hb::app
