// The house owner's body and voice: each frame, after the frame's updates, the first raised
// state flag (idle, walking, running, on the phone, punching) picks the clip he plays and the
// sound that repeats once per its length. Also the capture once he has spotted the player:
// greet and point, then run at the player and kick and punch, or, with the player on another
// floor, end the level after a delay.
// May touch: his clip player and audio sources, his controller's Walk_towardsPlayer, and the
// level-failed sequence.
#pragma once

#include <memory>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace hb {

class Game_controller;
class Level_failed;
class Neighbour_controller;

class Neighbour_animationController : public Component {
 public:
  // ---- fields, in scene order
  Ref<Game_controller> Player_controls;
  Ref<Neighbour_controller> Neighbour_controls;
  Ref<Level_failed> level_getfailed;
  bool iswalking = false;
  bool isrunning = false;
  bool isidle = false;
  bool istalking_onPhone = false;
  bool Sound_played = false;  // the current state's sound is in its cycle
  bool isPunching = false;
  Ref<ClipPlayer> animation_source;  // found on him or his children at start
  std::shared_ptr<const AnimationClip> walking_anim;
  std::shared_ptr<const AnimationClip> running_anim;
  std::shared_ptr<const AnimationClip> idle_anim;
  std::shared_ptr<const AnimationClip> talking_onphone_anim;
  std::shared_ptr<const AnimationClip> Pointing_anim;
  std::shared_ptr<const AnimationClip> Kicking_anim;
  std::shared_ptr<const AnimationClip> Punching_anim;
  std::vector<Ref<AudioSource>> sound_sources;
  Ref<AudioSource> running_soundsource;
  Ref<AudioSource> talking_onPhoneSoundsource;
  Ref<AudioSource> punching_sounsource;
  Ref<AudioSource> Hello_thereSoundsource;
  std::shared_ptr<const AudioClip> Walking_sound;
  std::shared_ptr<const AudioClip> running_sound;
  std::shared_ptr<const AudioClip> talking_onphone_sound;
  std::shared_ptr<const AudioClip> punching_sound;
  std::shared_ptr<const AudioClip> Hello_there_sound;
  float Let_himPunched_forT = 0;  // real seconds from the first punch to the failed panel

  // Punches play this many times faster than the clip was made.
  static constexpr float kPunchSpeed = 5.0f;

  Neighbour_animationController();

  // ---- life
  void start() override;

  // The state table, run once per frame after every component's update.
  void late_update() override;

  // ---- timed sequences (real time)
  Sequence Player_spotted();
  Sequence Neighbour_KickingPlayer();
  Sequence Wait_untilSoundisPlayed(float time);

 private:
  void play_clip(const std::shared_ptr<const AnimationClip>& clip);
  void start_sound_cycle(float length);
  void clear_state_flags();
  bool phone_must_stay_silent() const;
  static float length_of(const std::shared_ptr<const AnimationClip>& clip);
  static float length_of(const std::shared_ptr<const AudioClip>& clip);
};

}  // namespace hb
