// The burglar's controller, on the player object of every house. It never moves the player
// (the joystick package does); it owns what the player can interact with: each frame it looks
// along the line of sight and offers the HUD's context buttons, keeps the hands' animation
// flags and the footstep loops in step with the joystick, counts down timed houses, answers
// the trigger volumes the player walks into, and holds the per-house flags that the house's
// objective script, the neighbour and the completion controller read.
// May touch: the HUD buttons and objects named in its fields, the doors, lift and valuables it
// acts on, the Prefs (tools, inventory, sound), the joystick's speed, the analytics seam.
//
// Index of this class:
//   fields        in the order the scenes list them
//   life          created, start, update (timed houses, then the probe), trigger volumes
//   movement      run/walk toggle, Run, Idle, Pick
//   actions       pick, drop, eat, key, case, doors, main gate, lift (game_controller_actions.cpp)
//   tools         weapons, night vision, pick lock, binoculars, peek, banana, dynamite, oil,
//                 rope and tying (game_controller_tools.cpp)
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/physics/physics.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"
#include "platform/core/shown.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace hb {

class GamePlay_UiController;
class Level_failed;
class Neighbour_controller;
class Door;

class Game_controller : public Component {
 public:
  // The controller of the house created last; reads null once the house unloads.
  static inline Ref<Game_controller> Instance;

  // ---- fields, in scene order
  std::vector<std::shared_ptr<const ui::Sprite>> runBtnSprites;  // [0] walk, [1] run
  Ref<ui::Image> runBtnBtn;
  Ref<Object> openDoorBtn;
  Ref<Object> openLiftBtn;
  Ref<Object> upperOpenLiftBtn;
  Ref<Object> closeLiftBtn;
  Ref<Object> liftCabin;
  Ref<Object> UpperLiftDoors;
  Ref<Object> doorToOpen;  // chosen by the probe
  Ref<Object> liftDoors;   // chosen by the probe
  Ref<AudioSource> pick_sound;
  Ref<GamePlay_UiController> aGamePlay_UiController;
  bool run = false;
  Ref<Animator> animator;
  Ref<Level_failed> Failed_script;
  Ref<Neighbour_controller> Neighbour_Controls;
  Ref<GamePlay_UiController> Gui_Controls;
  Ref<ui::Button> Pick_button;
  Ref<ui::Button> drop_button;
  Ref<ui::Button> open_button;
  Ref<ui::Button> open_mainGateButton;
  Ref<ui::Button> Peek_nutton;
  Ref<ui::Button> Eat_Button;
  Ref<ui::Button> Pick_Key;
  Ref<ui::Button> Open_Case;
  Ref<ui::Button> Pick_banana;
  Ref<ui::Button> Pick_Explosive;
  Ref<ui::Button> Pick_rope;
  Ref<ui::Button> Drop_Rope;
  Ref<Object> Objectto_peekthrough;
  Ref<Object> particle_effectsoverPeekpoint;
  Ref<Object> ParticleeffectOverOverKey;
  Ref<Object> ParticleeffectOverOverKey2;
  Ref<Object> blood_particles;
  Ref<Object> Object_toPick;
  Ref<Object> Object_ToEatOrKeyPicked;
  Ref<Object> Door_toOpenClose;  // chosen by the probe
  Ref<Object> close_colliders;
  Ref<RigidBody> rb_objecttoPick;
  bool Picked_Up = false;
  bool Pick_toEat = false;
  bool Rope_Picked = false;
  bool Door_opened = false;
  bool PlayertoOpen_mainDoor = false;
  bool Eated_Food = false;
  bool Key_Picked = false;
  int Eated_objectsCounter = 0;
  int MustEatatleat_Count = 0;
  bool NeedtoPeek_first = false;
  bool MissionAccomplished = false;
  float amount_of_force = 0;  // newtons per unit of the camera's forward, for throws
  Ref<AudioSource> Sound_source;
  Ref<AudioSource> Cartoon_eatingPickandDropSoundsource;
  std::shared_ptr<const AudioClip> Door_open;
  std::shared_ptr<const AudioClip> Door_close;
  std::shared_ptr<const AudioClip> main_door_open;
  std::shared_ptr<const AudioClip> Scream_sound;
  std::shared_ptr<const AudioClip> Pick_sound;
  std::shared_ptr<const AudioClip> Drop_sound;
  std::shared_ptr<const AnimatorController> open_controller_0;
  std::shared_ptr<const AnimatorController> close_controller_0;
  std::shared_ptr<const AnimatorController> close_controller_1;
  std::shared_ptr<const AnimatorController> close_controller_2;
  std::shared_ptr<const AnimatorController> open_controllerdoor_3;
  std::shared_ptr<const AnimatorController> close_controller_3;
  Ref<RigidBody> rb_player;
  bool IstimeBasedfor_Clear = false;
  float Totaltimefor_Level = 0;  // seconds
  float Timer = 0;               // seconds left
  Ref<ui::Text> Time_text;
  int Numberof_KeysPicked = 0;
  bool Case_Opened = false;
  bool Explsion_Occured = false;
  bool Neighbour_Tied = false;
  bool Door_Found = false;
  Ref<Object> Dynamite_Explosion;
  Ref<Object> Dynamite;
  Ref<Object> Rope_Tobetied;
  Ref<Object> Oil_Object;
  Ref<Object> Banana_ObjectLevel13;
  Ref<ui::Text> FoodAte_Text;
  bool Time_Based = false;
  bool Main_doorOpened = false;
  Ref<AudioSource> ExplosionAudioSource;
  Ref<AudioSource> Box_OpeningAudiosource;
  Ref<AudioSource> Hitted_HeadSoundSource;
  int Player_On_Floor = 0;  // 1..4 once a floor volume was entered
  Ref<AudioSource> door_opening_sound;
  Ref<Object> pick_lock;
  Ref<Object> pick_lock_child;
  Ref<ui::Button> night_vision_btn;
  Ref<Object> night_vision_child;
  Ref<ui::Button> switch_weapons_btn;
  Ref<ui::Image> switch_weapons_child_sprite;
  std::vector<std::shared_ptr<const ui::Sprite>> switch_weapons_child_sprites;
  std::vector<Ref<Object>> Weapons;
  bool night_vision_bool = false;
  Color night_vision_color;
  Color night_vision_off_color;
  Ref<Object> shopPanel;    // the weapon chooser, found at start
  Ref<Object> locked_door;  // the door the pick lock would open
  int weapon_num = 0;
  bool liftUp = false;

  // ---- life
  void created() override;
  void start() override;
  void update() override;
  void on_trigger_enter(Collider& other) override;

  // ---- movement feedback
  void Togle_BtnClicked();
  void Run();
  void Idle();
  void Pick();

  // ---- actions
  void OnclickPick();
  void AfterTime();
  void OnclickPdrop();
  void OnclickEat();
  void OnclickKeyPicked();
  void OnclickOpenCase();
  void Open_Door();
  void OnclickOpenDoor();
  void OnclickOpenDoor_Main();
  void OpenLift();
  void UpperOpenLift();
  void CloseLift();

  // ---- tools and special actions
  void Switch_Weapon(int Value);
  void Activate_Night_Vision(Object* night_vision);
  void Open_door_using_pick_lock(Object* pick_lock_btn);
  void Purchase_Binoculors(Object* purchase_text);
  void OnclickPeek_Button();
  void OnclickPick_banana();
  void OnclickPick_Explosive();
  void OnclickPick_Rope();
  void OnclickPdrop_Tie();

  // ---- timed sequences
  Sequence Disable_Animator();
  Sequence Disable_PickforTime();
  Sequence Door_Open_Sound();
  Sequence Main_Door_Open_Sound();
  Sequence RunLift();
  Sequence Change_Weapon_routine();
  Sequence Opening_door_routine(Ref<Object> indicator);
  Sequence display_purchase_binoculors_text(Ref<Object> text);
  Sequence Activating_Oil();
  Sequence Exploding(Ref<Object> thrown);
  Sequence Tieing();

  // ---- for tests and tools
  // The camera the probe looks from and carried objects hang under.
  Object* main_camera() const;

 private:
  // Start, step by step.
  void enable_switch_weapons_button();
  void lock_tool_button(Ref<ui::Button> button, const Ref<Object>& lock_image, int tool_index);

  // Update, step by step.
  void count_down_timed_houses(float dt);
  bool count_down(float dt);  // true when the timer has run out
  void probe();
  void react_near(const RayHit& hit);
  void react_named(Object& hit);
  void react_far(const RayHit& hit);
  void hide_probe_buttons();
  void hide_pick_lock_in_lock_houses();
  void withdraw_gate_offer();  // the gate left the view before it was opened

  // Trigger volumes.
  void close_door_behind(std::string_view closer_name);
  void hit_by_vehicle();
  void note_floor(std::string_view floor_name);

  // Tools.

  void carry_in_view(Object& carried);  // under the camera, at its place and rotation
  void carry_special_object();
  void after_throw(Object* thrown);  // the banana's oil, the dynamite's blast

  // The gate is on offer (its button up, Door_opened set by the offer alone): the offer
  // lasts while the gate stays in view, so a glance at it does not lock every other door.
  bool gate_offered_ = false;
  // Where he stood when he opened the hinged door he opened last: its closer on that side
  // lets him step back without shutting it in his face.
  glm::vec3 door_opened_from_{0.0f};
  // The pick lock works once per house, and a second press while it works does nothing.
  bool pick_lock_used_ = false;
  // One blast at a time: a second throw while the first dynamite goes off starts no other.
  bool exploding_ = false;

  // Helpers.
  static Animator* animator_of(const Ref<Object>& object);  // on it or its nearest ancestor
  bool is_lock_house() const;  // houses where locked doors offer the pick lock
  void set_flag(std::string_view name, bool value);
  bool flag(std::string_view name) const;
  bool owns_tool(int tool_index) const;
  void play_click();
};

}  // namespace hb
