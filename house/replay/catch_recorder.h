// The recorder behind "why was I caught": an engine service that, from each scene load,
// keeps the last 15 seconds of poses in a fixed ring, notes the moment the player is caught,
// and journals what came from outside the frames (the joystick, the look, a move to a spot,
// clicks, a bot's calls and stored values) so that a second run can play the house again.
// Installed last, so its frame start sees the frame's input and its frame end sees every
// pose the frame made; what changes in between came from outside.
// May touch: its own recording; it reads the player, the owners, the dogs, the cameras and
// the level timer, and moves nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "house/replay/catch_recording.h"
#include "platform/core/ref.h"
#include "platform/ui/click_listener.h"

namespace hb {

class CatchRecorder final : public ui::ClickListener {
 public:
  CatchRecorder();

  void begin_frame(World& world) override;
  void late_update(World& world) override;
  void scene_changed(World& world) override;
  void clicked(const ui::Button& button) override;

  // What a bot does that a player could not: the scenario runner reports it here.
  void note_call(const std::string& path, const std::string& component, const std::string& op,
                 const std::optional<std::string>& arg);
  void note_pref_int(const std::string& key, int value);
  void note_pref_text(const std::string& key, const std::string& text);
  void note_pref_delete(const std::string& key);

  const CatchRecording& recording() const { return recording_; }

 private:
  void start_recording(World& world);
  void journal_outside_changes(World& world);
  void sample(World& world);
  void watch_for_catch(World& world);
  void remember_player(World& world);
  Object* find_player(World& world) const;
  void add_command(CommandInput input);
  bool journal_full();

  CatchRecording recording_;
  // Between the end of one frame and the start of the next: what happens then is input.
  bool between_frames_ = true;
  double game_seconds_ = 0.0;
  double last_sample_ = -1.0;

  // The player as the last frame left him.
  Ref<Object> player_;
  glm::vec3 player_position_{0.0f};
  glm::quat player_body_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::quat player_head_{1.0f, 0.0f, 0.0f, 0.0f};
  std::optional<StickInput> last_stick_;
  bool last_stick_held_ = false;
  float last_dt_ = -1.0f;

  std::array<bool, kReplayMaxOwners> spotted_{};
  bool chance_given_ = false;
  bool game_started_ = false;
};

}  // namespace hb
