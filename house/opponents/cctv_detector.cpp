/*
 * A player's entry sounds the alarm, fails the level through the shared timer and schedules the
 * alarm's shutdown.
 */
#include "house/opponents/cctv_detector.h"

#include "house/outcomes/time_manager.h"
#include "platform/audio.h"
#include "platform/physics/physics.h"

namespace hb {

namespace {

constexpr double kAlarmSeconds = 2.5;  // game time

}  // namespace

void cctvDetector::on_trigger_enter(Collider& other) {
  if (other.object().name() != "Player") return;
  auto* alarm = get_component<AudioSource>();
  // A re-entry while the source still sounds does not stack a second alarm.
  if (alarm && !alarm->is_sounding() && alarm->clip) alarm->play_one_shot(alarm->clip);
  if (TimeManager* timer = TimeManager::instance.get()) {
    // Stored first, so the reason is already in place when Game_Fail runs.
    timer->loss_reason = LossReason::camera;
    timer->Game_Fail();
  }
  invoke([this] { OffAlarm(); }, kAlarmSeconds);
}

void cctvDetector::OffAlarm() {
  if (auto* alarm = get_component<AudioSource>()) alarm->set_enabled(false);
}

}  // namespace hb
