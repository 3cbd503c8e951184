// The time-away refill of the second meter and the quit stamp it is measured from.
#include "rewards/data_master.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/prefs.h"
#include "state/keys.h"
#include "state/moments.h"

namespace hb {

namespace {

std::string seconds_text(double seconds) { return std::to_string(seconds) + " s"; }

}  // namespace

void DataMaster::start() {
  currentDate = world().clock().now();
  const std::optional<LocalMoment> stored =
      moments::read_packed(prefs().get_string(keys::kSysString), currentDate.offset_minutes);
  // First run, or a stamp that is not a number: nothing is paid.
  if (!stored) return;
  oldDate = *stored;
  log::info("oldDate: " + to_iso_text(oldDate));
  difference = static_cast<double>(currentDate.utc_ticks - oldDate.utc_ticks) / kTicksPerSecond;
  log::info("Difference: " + seconds_text(difference));

  const double away = difference;
  if (away > 1000) {
    log::info("Get Energy 1");
    add_if_at_most(4, 1);
  }
  if (away > 2000) {
    log::info("Get Energy 2");
    add_if_at_most(4, 1);
    add_if_at_most(3, 2);
  }
  if (away > 3000) {
    log::info("Get Energy 3");
    add_if_at_most(4, 1);
    add_if_at_most(3, 2);
    add_if_at_most(2, 3);
  }
  if (away > 4000) {
    log::info("Get Energy 4");
    add_if_at_most(4, 1);
    add_if_at_most(3, 2);
    add_if_at_most(2, 3);
    add_if_at_most(1, 4);
  }
  if (away > 5000) {
    log::info("Get Energy 5");
    prefs().set_int(keys::kEnergy, 5);
  }
}

// Every frame would write the same line: the difference is logged once at start instead.
void DataMaster::update() {}

void DataMaster::on_application_quit() {
  const LocalMoment now = world().clock().now();
  prefs().set_string(keys::kSysString, moments::write_packed(now));
  log::info("Saving this date to prefs: " + to_iso_text(now));
}

void DataMaster::add_if_at_most(int ceiling, int amount) {
  const int energy = prefs().get_int(keys::kEnergy);
  if (energy <= ceiling) prefs().set_int(keys::kEnergy, energy + amount);
}

}  // namespace hb
