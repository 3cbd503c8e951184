// The yard dog: walks its beat under its animator (the walk, turn and run clips carry it),
// turns at the turning points, and when the player walks into its detection volume it
// barks, the view cuts to it, it runs at the player and the level is failed. A player still
// in the volume once the luck chance of that catch has passed is caught a second time.
// May touch: its own transform, animator and audio source, its turning points' activation,
// the scene's camera changer and the level timer.
#pragma once

#include <memory>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace hb {

class Collider;

// A turn lasts this many lengths of its clip: the clip turns the dog, the rest is the dog
// standing to look back along its beat before it sets off.
inline constexpr float kDogTurnClipLengths = 2.5f;

class Dog : public Component {
 public:
  // ---- fields, all from the scene
  std::shared_ptr<const AnimationClip> move;        // the walk; its name is the state played after a turn
  std::shared_ptr<const AnimationClip> turn_left;   // its length times the left turn
  std::shared_ptr<const AnimationClip> turn_right;  // its length times the right turn
  std::shared_ptr<const AudioClip> Bark_clip;
  std::vector<Ref<Object>> Dog_turners;  // the turnDog volumes of this dog's beat

  // ---- events
  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;
  void update() override;

  // ---- timed sequences (game time); the turning points start the turns
  Sequence Turn_Left();
  Sequence Turn_Right();
  Sequence Run_Dog_towards_Player();

 private:
  Animator* animator() const { return get_component<Animator>(); }
  void report_catch();
  // The player in the detection volume, from its enter to its leave (a safe zone switching
  // the volume off ends the overlap too). Running at his heels, the dog keeps him in it.
  bool player_in_volume_ = false;
  bool caught_ = false;   // the level's failure has been called for this dog
  bool caught_again_ = false;
  // The turns outlive nothing: they run on the turning point's object, so they hold the
  // dog by a Ref that reads null once the dog is gone.
  static Sequence turn(Ref<Dog> dog, bool left);
  static Sequence chase(Ref<Dog> dog);
};

}  // namespace hb
