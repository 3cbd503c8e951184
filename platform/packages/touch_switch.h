// The touch package's UI-compatibility switch. With it on (the default) a touch that lands on
// the user interface belongs to the interface alone; with it off, the swipe-to-look gestures
// also see touches over the interface. The interface itself always gets its touches. The
// setting belongs to the process, as the package's is, so it outlives scene loads.
// May touch: nothing but its own flag (main thread only).
#pragma once

namespace hb::touch {

void set_ui_compatibility(bool on);
bool ui_compatibility();

// Whether the gestures should see a touch that landed over_ui (on a UI touch target).
bool gestures_receive(bool over_ui);

}  // namespace hb::touch
