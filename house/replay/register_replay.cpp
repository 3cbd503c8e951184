// The catch replay's scene fields and bound operations.
#include "house/replay/register_replay.h"

#include "house/replay/catch_replay.h"
#include "platform/core/registry.h"

namespace hb {

// Binds the replay's public fields and its three button operations to text names in the registry.
// Each string is a key separate from the C++ member, so renaming a member leaves the key as it
// was, while changing a string breaks whatever refers to it.
void register_replay_types(Registry& registry) {
  using T = CatchReplay;
  registry.add<T>("CatchReplay")
      .field("view_panel", &T::view_panel)
      .field("hidden_during", &T::hidden_during)
      .field("covered_canvases", &T::covered_canvases)
      .field("clock_label", &T::clock_label)
      .field("caught_label", &T::caught_label)
      .field("progress_fill", &T::progress_fill)
      .field("catch_tick", &T::catch_tick)
      .field("playback_seconds", &T::playback_seconds)
      .field("playing", &T::playing)
      .op("Show_replay", &T::Show_replay)
      .op("Hide_replay", &T::Hide_replay)
      .op("Restart_replay", &T::Restart_replay);
}

}  // namespace hb
