// The housebreak command line: which mode to run and with what. main() only calls run().
#pragma once

#include <span>
#include <string_view>

namespace hb::app {

int run(std::span<const std::string_view> args);

}  // namespace hb::app
