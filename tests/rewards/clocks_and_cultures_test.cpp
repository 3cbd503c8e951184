// The reward clocks across a save and a load with the device changed in between: the clock
// moved by an hour, a day or a year either way, and the region (the culture the daily and
// video clocks write their starts in) switched among en-US, en-GB, de-DE, fr-FR and ja-JP.
// Each case plays the shipped menu on a store on disk: the first session holds a meter below
// full, claims the daily reward and takes the whole video set (its 24-hour cool-down starts);
// the second, in the other culture and at the moved clock, must keep every meter in range,
// pay no video of the taken set again, and lock nothing for longer than its period.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/reward_payout.h"
#include "app/engine.h"
#include "menu/menu_controller.h"
#include "menu/splash_script.h"
#include "platform/core/world_driver.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/culture.h"
#include "platform/ui/text.h"
#include "rewards/daily_reward_script.h"
#include "rewards/timed_rewards_energy.h"
#include "rewards/video_reward.h"
#include "state/keys.h"
#include "tests/platform/temp_dir.h"

namespace hb {
namespace {

constexpr double kHour = 3600;
constexpr double kDay = 24 * kHour;
constexpr double kFrame = 0.05;  // the menu's clocks count whole seconds; a coarse frame is enough
const std::string kDailyClock = "Menu/main_screen/DailyButton/Clock";

// Sets LC_ALL for the sessions after it and puts the locale variables back at the end.
class LocaleScope {
 public:
  LocaleScope() {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
  }
  ~LocaleScope() {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i]) {
        setenv(kNames[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kNames[i]);
      }
    }
  }
  void use(const std::string& locale) { setenv("LC_ALL", locale.c_str(), 1); }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_TIME", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

void reset_statics() {
  MenuController::reset_statics();
  splashScript::fromHome = false;
  TimedRewardsEnergy::instance = nullptr;
}

// One run of the game on the store in `folder`, starting at `start`, with the menu open.
struct Session {
  app::Engine engine;

  Session(const std::filesystem::path& folder, const LocalMoment& start) : engine(options(folder, start)) {
    reset_statics();
    EXPECT_TRUE(engine.world().service<SceneManager>()->load(0));
    for (int guard = 0; !MenuController::instance && guard < 200; ++guard) engine.frame();
    EXPECT_NE(MenuController::instance.get(), nullptr) << "the splash never revealed the menu";
    seconds(1);
  }
  // Quitting stores the moment the game closed, as leaving the app does.
  ~Session() {
    WorldDriver(engine.world()).application_quit();
    reset_statics();
  }

  static app::EngineOptions options(const std::filesystem::path& folder, const LocalMoment& start) {
    app::EngineOptions o;
    o.data_dir = folder;
    o.start_time = start;
    o.frame_time = kFrame;
    return o;
  }

  Prefs& prefs() { return engine.prefs(); }
  void seconds(double s) { engine.frames(static_cast<int>(s / kFrame + 0.5)); }

  // Everything one watched video can pay: the card's cash, experience, bar, or the card moving on.
  struct Wallet {
    int cash, xp, energy, card;
    bool operator==(const Wallet&) const = default;
  };
  Wallet wallet() {
    return {prefs().get_int(keys::kCash), prefs().get_int(keys::kXP), prefs().get_int(keys::kCurrentEnergy),
            prefs().get_int(keys::kActive_Reward)};
  }
  // The current card's video watched to the end, as the advert controller reports it; true
  // when it paid anything.
  bool watch_video() {
    const Wallet before = wallet();
    MenuController::instance->Give_Rewarded_Energy = true;
    ads::grant_rewards(engine.world());
    seconds(0.5);
    return !(wallet() == before);
  }
  void claim_daily() {
    DailyRewardScript* daily = engine.world().find_first<DailyRewardScript>();
    ASSERT_NE(daily, nullptr);
    daily->Start_Timer();
    seconds(1);
  }
  std::string daily_label() {
    for (Object* root : engine.world().roots()) {
      if (root->name() != "Menu") continue;
      if (Object* clock = root->find_child(kDailyClock.substr(5))) return clock->get_component<ui::Text>()->text;
    }
    ADD_FAILURE() << "no " << kDailyClock;
    return {};
  }
};

// Every meter within its range, the daily countdown never longer than its period.
void expect_in_range(Session& s, const std::string& when) {
  SCOPED_TRACE(when);
  EXPECT_GE(s.prefs().get_int(keys::kCurrentEnergy), 0);
  EXPECT_LE(s.prefs().get_int(keys::kCurrentEnergy), 6);
  EXPECT_GE(s.prefs().get_int(keys::kEnergy), -1);
  EXPECT_LE(s.prefs().get_int(keys::kEnergy), 5);
  EXPECT_GE(s.prefs().get_int(keys::kActive_Reward), 0);
  EXPECT_LE(s.prefs().get_int(keys::kActive_Reward), 5);
  EXPECT_GE(s.prefs().get_int(keys::kCash), 0);
  EXPECT_GE(s.prefs().get_int(keys::kXP), 0);
  const std::string label = s.daily_label();
  std::smatch parts;
  static const std::regex kCountdown(R"((\d+):(\d+):(\d+))");
  if (label != "Claim Now") {
    ASSERT_TRUE(std::regex_match(label, parts, kCountdown)) << "daily clock shows \"" << label << "\"";
    EXPECT_LE(std::stoi(parts[1]), 23) << label;
    EXPECT_LE(std::stoi(parts[2]), 59) << label;
    EXPECT_LE(std::stoi(parts[3]), 59) << label;
  }
}

struct Shift {
  const char* name;
  double seconds;
};
constexpr Shift kShifts[] = {{"plus_hour", kHour},  {"minus_hour", -kHour},        {"plus_day", kDay},
                             {"minus_day", -kDay},  {"plus_year", 365 * kDay},     {"minus_year", -365 * kDay}};
constexpr const char* kLocales[] = {"en_US.UTF-8", "en_GB.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ja_JP.UTF-8"};
constexpr int kLocaleCount = 5;

struct Case {
  Shift shift;
  const char* saved_in;
  const char* loaded_in;
};

// Every shift with every culture saving, each loading in the same culture and in another, so
// each culture meets each clock move on both sides, read back and unreadable.
std::vector<Case> cases() {
  std::vector<Case> all;
  for (int s = 0; s < static_cast<int>(std::size(kShifts)); ++s) {
    for (int i = 0; i < kLocaleCount; ++i) {
      all.push_back({kShifts[s], kLocales[i], kLocales[i]});
      const int other = (i + s % (kLocaleCount - 1) + 1) % kLocaleCount;  // never i itself
      all.push_back({kShifts[s], kLocales[i], kLocales[other]});
    }
  }
  return all;
}

class ClocksAndCultures : public ::testing::TestWithParam<Case> {};

TEST_P(ClocksAndCultures, MetersStayInRangeNoVideoPaysTwiceAndNothingLocksLongerThanItsPeriod) {
  const Case c = GetParam();
  SCOPED_TRACE(std::string(c.shift.name) + ", saved in " + c.saved_in + ", loaded in " + c.loaded_in);
  LocaleScope locale;
  test::TempDir folder;
  LocalMoment t = *parse_iso_moment("2026-03-14T10:30:00+01:00", 0);
  int energy_saved = 0;

  locale.use(c.saved_in);
  {
    Session first(folder.path(), t);
    first.prefs().set_int(keys::kFirstTime, 1);
    first.prefs().set_int(keys::kCurrentEnergy, 2);  // two bars left from earlier play
    first.seconds(1);
    first.claim_daily();
    for (int card = 0; card < 5; ++card) ASSERT_TRUE(first.watch_video()) << "card " << card;
    ASSERT_EQ(first.prefs().get_int(keys::kActive_Reward), 5) << "the set is taken: the cool-down runs";
    ASSERT_FALSE(first.watch_video()) << "a taken set pays nothing";
    expect_in_range(first, "first session");
    energy_saved = first.prefs().get_int(keys::kCurrentEnergy);
    t = first.engine.clock().now();
  }

  locale.use(c.loaded_in);
  t.utc_ticks += static_cast<std::int64_t>(c.shift.seconds) * kTicksPerSecond;
  auto session = std::make_unique<Session>(folder.path(), t);
  expect_in_range(*session, "reopened");
  const int energy_reopened = session->prefs().get_int(keys::kCurrentEnergy);
  EXPECT_GE(energy_reopened, energy_saved) << "a clock move takes no bar away";
  EXPECT_LE(energy_reopened, energy_saved + 1) << "an absence refills one bar at most";
  // A start written in another culture's pattern cannot be read back: its clock restarts at
  // the reopening, so a day later the set may stay taken until one period after it.
  const bool readable = Culture::from_locale(c.saved_in).pattern() == Culture::from_locale(c.loaded_in).pattern();
  const bool paid = session->watch_video();
  if (c.shift.seconds < kDay) {
    EXPECT_FALSE(paid) << "the taken set paid again before its cool-down ended";
  } else if (readable) {
    EXPECT_TRUE(paid) << "a day later the set begins again";
  }

  // Back just after a full period from the reopening, whatever the stored starts said (a start
  // ahead of the clock counts from the reopening): each clock has run out.
  const LocalMoment reopened = t;
  auto reopen_at = [&](double seconds_after_reopening) {
    t = reopened;
    t.utc_ticks += static_cast<std::int64_t>(seconds_after_reopening) * kTicksPerSecond;
    session.reset();
    session = std::make_unique<Session>(folder.path(), t);
  };
  const int energy_before = session->prefs().get_int(keys::kCurrentEnergy);
  reopen_at(kHour + 10);
  expect_in_range(*session, "an hour later");
  if (energy_before < 5) {
    EXPECT_GT(session->prefs().get_int(keys::kCurrentEnergy), energy_before) << "the hour ran out";
  }
  reopen_at(kDay + 10);
  expect_in_range(*session, "a day later");
  const int card_before = session->prefs().get_int(keys::kActive_Reward);
  EXPECT_LT(card_before, 5) << "the cool-down lasted longer than its 24 hours";
  EXPECT_TRUE(session->watch_video()) << "the set begins again after its period";
  EXPECT_EQ(session->prefs().get_int(keys::kActive_Reward), card_before + 1) << "one video, one card";
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  auto tidy = [](std::string s) {
    s = s.substr(0, 5);
    s.erase(2, 1);
    return s;
  };
  return std::string(info.param.shift.name) + "_" + tidy(info.param.saved_in) + "_to_" + tidy(info.param.loaded_in);
}

INSTANTIATE_TEST_SUITE_P(clock_and_culture, ClocksAndCultures, ::testing::ValuesIn(cases()), case_name);

}  // namespace
}  // namespace hb
