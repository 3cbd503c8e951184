// Keeps the shared libraries loaded so far resident until the process ends, in a build with
// AddressSanitizer only. SDL closes the display, GL and D-Bus libraries it opened when the
// window goes; the leak check runs after main returns, and memory that a closed library still
// pointed to would then look leaked with no way to say whose it was. Kept resident, what those
// libraries hold stays reachable, the check names the modules of what they really leak (see
// tools/lsan.supp), and leaks of our own still fail the run. Elsewhere it does nothing.
// May touch: the dynamic loader.
#pragma once

namespace hb::sdl {

void keep_loaded_libraries_resident();

}  // namespace hb::sdl
