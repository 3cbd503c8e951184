// The dog's detection, chase and turns.
// May touch: what dog.h lists.
#include "house/opponents/dog.h"

#include <glm/glm.hpp>

#include "house/opponents/waypoint_walk.h"
#include "house/outcomes/time_manager.h"
#include "house/player/camera_changer.h"
#include "platform/core/world.h"
#include "platform/physics/physics.h"

namespace hb {

namespace {

// "Once a frame": any game-time wait this short resumes in the next frame.
constexpr double kChaseWait = 0.001;
constexpr float kLeftTurnYaw = 0.0f;
constexpr float kRightTurnYaw = 180.0f;

}  // namespace

void Dog::on_trigger_enter(Collider& other) {
  if (other.object().name() != "Player") return;
  // Any sound of its own source holds the bark back, one-shots included.
  if (auto* voice = get_component<AudioSource>(); voice && !voice->is_sounding() && Bark_clip) {
    voice->play_one_shot(Bark_clip);
  }
  if (Animator* a = animator()) {
    a->set_bool("run", true);
    a->set_bool("left", false);
    a->set_bool("right", false);
  }
  for (const Ref<Object>& turner : Dog_turners) {
    if (turner) turner->set_active(false);
  }
  start_sequence(Run_Dog_towards_Player());
  if (cameraChanger* cut = cameraChanger::Instance.get()) cut->changer();
  player_in_volume_ = true;
  caught_ = true;
  report_catch();
}

void Dog::on_trigger_exit(Collider& other) {
  if (other.object().name() == "Player") player_in_volume_ = false;
}

// The chase keeps the player inside the volume that caught him, so no second enter comes:
// without this a dog at his heels would never catch him again once the chance has passed.
void Dog::update() {
  if (!caught_ || caught_again_ || !player_in_volume_) return;
  const auto* volume = get_component<BoxCollider>();
  if (volume && !volume->enabled()) return;
  TimeManager* timer = TimeManager::instance.get();
  if (!timer || !timer->chanceGiven) return;
  if (timer->rewardedVideoPanel && timer->rewardedVideoPanel->active_self()) return;  // the chance is still open
  caught_again_ = true;
  report_catch();
}

void Dog::report_catch() {
  if (TimeManager* timer = TimeManager::instance.get()) {
    timer->loss_reason = LossReason::dog;  // the fail screen names what caught the player
    timer->Game_Fail();
  }
}

Sequence Dog::Run_Dog_towards_Player() { return chase(Ref<Dog>(this)); }

Sequence Dog::chase(Ref<Dog> dog) {
  Ref<Object> player = dog->world().find_object("Player");
  while (dog && player) {
    Animator* a = dog->animator();
    if (!a || !a->get_bool("run")) co_return;
    // Faces the player on the level: the player's origin stands at mid height, and a dog
    // that pitched up at it would run into the air under its own root motion.
    Transform& body = dog->transform();
    glm::vec3 heading = player->transform().position() - body.position();
    heading.y = 0.0f;
    body.set_rotation(look_rotation(heading, body.rotation()));
    co_await wait_game(kChaseWait);
  }
}

Sequence Dog::Turn_Left() { return turn(Ref<Dog>(this), true); }
Sequence Dog::Turn_Right() { return turn(Ref<Dog>(this), false); }

Sequence Dog::turn(Ref<Dog> dog, bool left) {
  const char* flag = left ? "left" : "right";
  if (Animator* a = dog->animator()) a->set_bool(flag, true);
  const auto& clip = left ? dog->turn_left : dog->turn_right;
  co_await wait_game(kDogTurnClipLengths * (clip ? clip->length : 0.0f));
  if (!dog) co_return;
  if (Animator* a = dog->animator()) {
    a->set_bool(flag, false);
    if (dog->move) a->play(dog->move->name);
  }
  glm::vec3 euler = dog->transform().local_euler_degrees();
  euler.y = left ? kLeftTurnYaw : kRightTurnYaw;
  dog->transform().set_local_euler_degrees(euler);
}

}  // namespace hb
