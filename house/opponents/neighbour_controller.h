// The house owner's legs: walks his patrol of waypoints (or runs straight at a spotted
// player), opens the interior doors in his way and closes them at the closing volumes, opens
// the main door once per level, and notes what trips or strikes him and which floor he is on.
// Deciding when he searches and sees the player is Searching_forPlayer's job; his clips and
// voice are Neighbour_animationController's. Most of his tuning is per house, in the scene.
// May touch: his own transform, the door animators he opens and closes, the closing-volume
// group, the main door's layers, the house-1 exit, the player's peek marker, the search
// request flag and the animation flags of his own components.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace hb {

class Collider;
class Game_controller;
class Level_cleared;
class Neighbour_animationController;
class Searching_forPlayer;
struct Contact;

class Neighbour_controller : public Component {
 public:
  // ---- fields, in scene order
  Ref<Game_controller> Player_obj;
  Ref<Level_cleared> Clear_script;
  Ref<Neighbour_animationController> anim_onNeighbour;
  Ref<Searching_forPlayer> Player_search;
  float time_forPhonetalk = 0;             // real seconds of talk left after the player peeked
  std::vector<Ref<Object>> Neighbour_Path;  // waypoints in walking order
  float Speed = 0;                          // units per second, walking and running alike
  int Count_Length = 0;                     // the target is Neighbour_Path[length - Count_Length]
  int Loop_Counter = 0;                     // lap being walked, from 1
  bool Follow_path = false;
  bool Walk_towardsPlayer = false;
  bool Neighbour_Hitted = false;
  bool isSlipped = false;
  bool Using_phone = false;
  bool Opendoors = false;
  std::vector<Ref<AudioSource>> Sound_sources;  // [2] is the door voice
  Ref<AudioSource> Doors_soundSource;
  std::shared_ptr<const AudioClip> main_door_open;
  bool Dooris_closed = true;  // no interior door stands open by his hand
  std::shared_ptr<const AnimatorController> open_controller_0;
  std::shared_ptr<const AnimatorController> close_controller_0;
  std::shared_ptr<const AnimatorController> close_controller_1;
  std::shared_ptr<const AnimatorController> close_controller_2;
  std::shared_ptr<const AnimatorController> open_controllerdoor_3;
  std::shared_ptr<const AnimatorController> close_controller_3;
  Ref<Object> Close_colliders;
  Ref<Object> Door_to_OpenClose;
  int Neighbour_On_Floor = 0;  // 1..4 from the floor volumes he passes

  // ---- life
  void start() override;
  void update() override;
  void on_trigger_enter(Collider& other) override;
  void on_collision_enter(const Contact& contact) override;

  // ---- timed sequences
  // Started by the player's peek: the call goes on for time_forPhonetalk real seconds, then
  // he hangs up and sets off on his patrol at a run.
  Sequence Done_withTalking();
  Sequence Main_Door_Open_Sound();

 private:
  // Movement.
  void walk_patrol(float dt);
  void run_at_player(float dt);
  // Doors.
  void look_for_doors();
  void open_interior_door(Object& door);
  void open_main_door(Object& hit);
  void close_door(std::string_view closer_name);
  // What he walks into or what hits him.
  void struck_in_house_4(const Object& other);
  void note_floor(std::string_view floor_name);

  bool spotted() const;

  // Where he stood when he opened the interior door he opened last (see door_closers.h).
  glm::vec3 door_opened_from_{0.0f};
};

}  // namespace hb
