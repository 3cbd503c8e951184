// Plays a house again from a catch recording: a second engine in memory, the store, random
// source and time scale as they were at the load, the same scene, then frame by frame what
// the journal says came from outside, up to the recorded catch. Headless, so a test or a bot
// can check that the catch the replay shows is the catch that happened.
// May touch: the engine it builds for the rerun, nothing of the live one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/engine.h"
#include "house/replay/catch_recording.h"

namespace hb::app {

struct CatchRerun {
  std::string problem;  // non-empty: the rerun could not be made, and why
  std::uint32_t live_frame = 0;  // the recorded catch
  std::optional<std::uint32_t> rerun_frame;  // the rerun's catch, if it had one by then
  glm::vec3 live_player{0.0f}, rerun_player{0.0f};
  bool has_owner = false;
  glm::vec3 live_owner{0.0f}, rerun_owner{0.0f};

  float player_gap() const;
  float owner_gap() const;  // 0 without an owner
  bool matches(float tolerance) const;
  std::string describe() const;
};

// content_dir and frame_time as the live run had them; the rerun keeps its store in memory.
CatchRerun rerun_catch(const CatchRecording& recording, const std::filesystem::path& content_dir, double frame_time);

}  // namespace hb::app
