// What the game keeps of a house for "why was I caught": a ring of the last 15 seconds of
// poses (the player, the owners with their sight and search reach, the dogs, which cameras
// watch), the moment of the catch, and a journal of everything the player did since the
// scene was loaded, so that the house can be played again from the load to the catch.
// Plain data; the recorder fills it, the replay view and the re-simulation read it.
// May touch: nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/random.h"
#include "platform/services/prefs.h"

namespace hb {

inline constexpr double kReplaySeconds = 15.0;
// Frames kept at most: 15 seconds at 120 frames a second. A faster screen is sampled at
// that rate, so the ring never grows.
inline constexpr std::size_t kReplayRingFrames = 1800;
inline constexpr double kReplaySampleSeconds = 1.0 / 120.0;
inline constexpr std::size_t kReplayMaxOwners = 2;
inline constexpr std::size_t kReplayMaxDogs = 3;
inline constexpr std::size_t kReplayMaxCameras = 16;
// The journal's ceiling; a house played for hours stops journalling there (poses go on)
// rather than take the phone's memory.
inline constexpr std::size_t kReplayMaxJournalBytes = 8u << 20;

struct FigurePose {
  glm::vec3 position{0.0f};
  float yaw = 0.0f;  // radians about +Y, 0 facing +Z (north)
};

// What the owner is doing about the player, in the order a capture goes through it.
enum class OwnerAlert : std::uint8_t { patrol, near, turning, spotted };

struct OwnerPose {
  FigurePose pose;
  OwnerAlert alert = OwnerAlert::patrol;
  float found_radius = 0.0f;  // the search radius, and the sight ray's length
  float turn_radius = 0.0f;   // inside it he stops and turns to look
};

struct FrameRecord {
  std::uint32_t frame = 0;  // frames since the scene was loaded, 1 for the first
  double time = 0.0;        // game seconds since the load
  bool player_present = false;
  FigurePose player;
  std::uint8_t owner_count = 0;
  std::array<OwnerPose, kReplayMaxOwners> owners{};
  std::uint8_t dog_count = 0;
  std::array<FigurePose, kReplayMaxDogs> dogs{};
  std::uint16_t cameras_watching = 0;  // bit i: camera volume i is switched on
};

// A watcher's volume as the replay draws it: a box in its own frame (dogs: relative to the
// dog, cameras: in the world).
struct WatchVolume {
  glm::vec3 centre{0.0f};
  glm::vec3 size{1.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

enum class CatchCause : std::uint8_t { owner, detector };

struct CatchMoment {
  std::uint32_t frame = 0;
  double time = 0.0;
  CatchCause cause = CatchCause::owner;
  glm::vec3 where{0.0f};  // the player's position
};

// ---- the journal: what came from outside the frame, before the frame it names

struct StickInput {
  std::uint32_t frame = 0;
  glm::vec2 value{0.0f};
  bool held = false;  // a thumb on it; let go, the value is 0
};
struct LookInput {
  std::uint32_t frame = 0;
  glm::quat body{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat head{1.0f, 0.0f, 0.0f, 0.0f};
};
struct PlaceInput {
  std::uint32_t frame = 0;
  glm::vec3 position{0.0f};
};
struct FrameTimeInput {
  std::uint32_t frame = 0;
  float dt = 0.0f;
};
// A button clicked, an operation called or a stored value set by a bot.
struct CommandInput {
  enum class Kind : std::uint8_t { click, call, pref_int, pref_text, pref_delete };
  std::uint32_t frame = 0;
  Kind kind = Kind::click;
  std::string path;  // the button or the called object; the key for a pref
  std::string component;
  std::string op;
  std::optional<std::string> arg;  // the call's argument as written; a pref's text
  int value = 0;
};

struct InputJournal {
  std::vector<StickInput> sticks;
  std::vector<LookInput> looks;
  std::vector<PlaceInput> places;
  std::vector<FrameTimeInput> frame_times;
  std::vector<CommandInput> commands;
  bool complete = true;  // false once the ceiling was reached

  std::size_t bytes() const;
};

// The values that outlive a scene (the play flag, the menu's hand-over flags, the level
// numbers, the timer's flags) as the load found them: a scene reads some of them when it is
// created, so a second run has to start from the same ones.
struct CarriedValues {
  bool gameStart = false;
  bool isNext = false;
  bool Calledfrom_LevelsNext = false;
  bool fromHome = false;
  int LEVEL_LOAD = 0;
  int LOADED_LEVEL = 0;
  std::string MODE_NAME;
  bool timer_is_failed = false;
  bool extraTime = false;

  static CarriedValues now();
  void apply() const;
};

struct CatchRecording {
  // ---- the start: what a second run needs to begin where this one began
  int build_index = -1;
  std::string scene_name;
  std::vector<PrefEntry> prefs_at_load;
  Random random_at_load{0};
  float time_scale_at_load = 1.0f;
  CarriedValues carried_at_load;

  // ---- the last 15 seconds, oldest first once read through frames()
  std::vector<FrameRecord> ring;  // kReplayRingFrames reserved at the load
  std::size_t ring_start = 0;     // index of the oldest record
  std::vector<WatchVolume> dog_volumes;     // one per dog, in dog order
  std::vector<WatchVolume> camera_volumes;  // one per camera, in camera order

  std::optional<CatchMoment> last_catch;
  std::uint32_t frames = 0;  // frames since the load
  InputJournal journal;

  // The ring in time order.
  std::vector<FrameRecord> frames_in_order() const;
  // The record of that frame, if the ring still holds it.
  const FrameRecord* record_of(std::uint32_t frame) const;
};

}  // namespace hb
