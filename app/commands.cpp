#include "app/commands.h"

namespace hb::app {

int run(std::span<const std::string_view>) { return 0; }

}  // namespace hb::app
