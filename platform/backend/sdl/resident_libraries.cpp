// Marks every loaded library RTLD_NODELETE: a later dlclose then keeps it mapped.
#include "platform/backend/sdl/resident_libraries.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

namespace hb::sdl {

void keep_loaded_libraries_resident() {
#if defined(__SANITIZE_ADDRESS__)
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  // RTLD_NOLOAD takes only what is loaded already; the handle is never closed, on purpose.
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace hb::sdl
