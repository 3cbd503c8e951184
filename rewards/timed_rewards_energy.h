// The hourly refill of the play meter: while fewer than five bars are held, one comes back
// at the end of each hour of countdown. The hour's start moment is stored, so time spent
// away from the menu counts; coming back after the hour ran out pays one bar however long
// the absence was. Shows the countdown (mm:ss) or "Energy is Full " on its labels.
// One per menu scene, reached through Instance().
// May touch: its labels, the play gate's bars, the Prefs ("CurrentEnergy",
// "TimedRewardsTimeEnergy") and the world's clock.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/services/clock.h"
#include "platform/ui/text.h"

namespace hb {

class TimedRewardsEnergy : public Component {
 public:
  static inline Ref<TimedRewardsEnergy> instance;

  std::vector<Ref<ui::Text>> Timertext;
  std::vector<Ref<ui::Text>> EnergyFull;  // hidden while the countdown runs
  float maxTime = 3600;                   // seconds that earn one bar
  double timer = 0;                       // seconds left until the next bar
  LocalMoment lastRewardTime;             // the stored start, as read when created
  bool canClaim = true;

  // The scene's one refill timer: the stored instance, else the first active one, else a new
  // object carrying one.
  static TimedRewardsEnergy& Instance(World& world);

  void created() override;
  void update() override;

  void Claim();
  void Reset();

  // The label text for a time left: its minutes and seconds parts, two digits each.
  static std::string countdown_text(double seconds_left);

 private:
  std::string written_;  // the start moment last stored, so an unchanged one is not rewritten
  void store_start(double seconds_from_now);
};

}  // namespace hb
