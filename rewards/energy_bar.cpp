// The second meter's segments and its two buttons.
#include "rewards/energy_bar.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/services/prefs.h"
#include "state/keys.h"

namespace hb {

namespace {

constexpr int kFull = 5;

}  // namespace

void EnergyBar::start() {
  if (prefs().get_int(keys::kStartEnergy) == 1) return;
  prefs().set_int(keys::kEnergy, kFull);
  prefs().set_int(keys::kStartEnergy, 1);
  log::info(std::to_string(prefs().get_int(keys::kEnergy)));
}

void EnergyBar::update() {
  const int energy = prefs().get_int(keys::kEnergy);
  // -1 is reachable through DecreaseEnergy and shows nothing, like 0; other values outside
  // the meter leave the segments as they are.
  if (energy < -1 || energy > kFull) return;
  const int first_shown = kFull - std::max(energy, 0);
  for (std::size_t i = 0; i < Energyfiller.size(); ++i) {
    if (Energyfiller[i]) Energyfiller[i]->set_active(static_cast<int>(i) >= first_shown);
  }
}

void EnergyBar::IncreaseEnergy() {
  const int energy = prefs().get_int(keys::kEnergy);
  if (energy <= kFull - 1) prefs().set_int(keys::kEnergy, energy + 1);
}

void EnergyBar::DecreaseEnergy() {
  const int energy = prefs().get_int(keys::kEnergy);
  if (energy >= 0) prefs().set_int(keys::kEnergy, energy - 1);
}

}  // namespace hb
