// The advert network of the desktop and the tests: a simulated one inside the process, never
// on the wire. It loads adverts after a delay, fills a share of the requests, can be told to
// fail, shows banners, interstitials, rewarded videos and app-open adverts (the window draws
// what full_screen() and banners_on_screen() say) and, as the SDKs of the phones do, delivers
// every callback on a worker thread of its own.
//
// Timing is the network's own: it counts the real seconds of the frames it sees (and of
// hold_step while an advert holds the game). Each frame, in the input phase, the main thread
// works out what became due, hands the callbacks to the worker and waits until the worker has
// delivered them; then it runs the actions the callbacks handed to run_on_main_thread. So a
// callback always runs on the worker, its effect on the game always runs on the main thread
// at the frame boundary, and a headless run still repeats to the bit.
// May touch: the Device (reachability), the log, its worker thread.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/ads_sdk.h"

namespace hb {

struct AdNetworkSettings {
  double load_delay = 1.0;     // real seconds from load() to loaded or failed
  bool fill = true;            // false: every request comes back without an advert
  double fill_rate = 1.0;      // with fill on, the share of requests that get one (seeded)
  double video_seconds = 5.0;  // a rewarded video's length; the reward is earned at its end
  bool fail_show = false;      // every full-screen show fails
  bool answer_initialise = true;  // false: initialisation never completes
  bool inspector_fails = false;
};

// An advert on the screen, for drawing and the scenario runner.
struct AdOnScreen {
  AdKind kind = AdKind::banner;
  AdPosition position = AdPosition::bottom;
  AdSize size;
  std::string unit_id;
  std::uint64_t serial = 0;
  double seconds_left = 0;  // a rewarded video's countdown
  bool reward_earned = false;
};

class SimulatedAdNetwork final : public AdsSdk {
 public:
  explicit SimulatedAdNetwork(World& world, std::uint64_t seed = 1);
  ~SimulatedAdNetwork() override;
  SimulatedAdNetwork(const SimulatedAdNetwork&) = delete;
  SimulatedAdNetwork& operator=(const SimulatedAdNetwork&) = delete;

  AdNetworkSettings& settings() { return settings_; }

  // ---- the seam
  void initialise(std::function<void(const InitializationStatus&)> on_complete) override;
  void set_request_configuration(const RequestConfiguration& configuration) override;
  void initialise_mediation_adapter(std::string_view network) override;
  void set_app_pause_on_background(bool pause) override;
  int subscribe_app_state(std::function<void(AppState)> listener) override;
  void unsubscribe_app_state(int subscription) override;
  void run_on_main_thread(std::function<void()> action) override;
  std::shared_ptr<Advert> create_banner(std::string unit_id, AdSize size, AdPosition position) override;
  std::shared_ptr<Advert> create_interstitial(std::string unit_id) override;
  std::shared_ptr<Advert> create_rewarded(std::string unit_id) override;
  void load_app_open(std::string unit_id, ScreenOrientation orientation, const AdRequest& request,
                     AppOpenLoaded on_loaded) override;
  void open_ad_inspector(std::function<void(std::optional<AdError>)> on_closed) override;
  bool holds_application() const override { return static_cast<bool>(full_screen_); }
  void hold_step(double real_seconds) override;

  // ---- the frame
  void begin_frame(World& world) override;
  void application_pause(World& world, bool paused) override;

  // ---- what the player sees and does
  std::optional<AdOnScreen> full_screen() const;
  std::vector<AdOnScreen> banners_on_screen() const;
  // Closes the full-screen advert. A rewarded video pays its reward first when with_reward
  // is set and its countdown has not already paid it. False when nothing was showing.
  bool close_full_screen(bool with_reward);

  // Every call the game made, in order ("initialise", "load interstitial unit [keyword]"...).
  const std::vector<std::string>& calls() const { return calls_; }
  // Waits until the worker has delivered every callback handed to it.
  void settle();
  // Runs the actions handed to run_on_main_thread so far (begin_frame does this each frame).
  void run_main_thread_actions();

  class SimAdvert;

 private:
  friend class SimAdvert;

  struct PendingAppOpen {
    std::shared_ptr<SimAdvert> advert;
    AppOpenLoaded on_loaded;
  };

  void advance(double real_seconds);
  void finish_loads();
  void finish_video();
  bool load_succeeds(std::string* reason);
  void request_load(SimAdvert& advert, const AdRequest& request);
  void request_show(SimAdvert& advert);
  void remove_from_screen(const SimAdvert& advert);
  std::shared_ptr<SimAdvert> make_advert(AdKind kind, std::string unit_id, AdSize size, AdPosition position);
  // Hands a callback to the worker thread.
  void deliver(std::function<void()> callback);
  void worker_loop();
  AdOnScreen on_screen(const SimAdvert& advert) const;

  World& world_;
  AdNetworkSettings settings_;
  std::mt19937_64 random_;
  double now_ = 0;  // the network's own real seconds
  std::uint64_t next_serial_ = 1;
  std::vector<std::string> calls_;
  std::vector<std::weak_ptr<SimAdvert>> adverts_;
  std::vector<PendingAppOpen> app_open_loads_;
  std::shared_ptr<SimAdvert> full_screen_;
  double full_screen_since_ = 0;
  bool initialised_ = false;
  int next_subscription_ = 1;
  std::vector<std::pair<int, std::function<void(AppState)>>> app_state_listeners_;

  // Shared with the worker and with any thread that calls run_on_main_thread.
  std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable work_done_;
  std::deque<std::function<void()>> deliveries_;
  std::vector<std::function<void()>> main_thread_actions_;
  bool worker_busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
};

// Adds the simulated network to a world once and returns it.
SimulatedAdNetwork& install_simulated_ad_network(World& world, std::uint64_t seed = 1);

}  // namespace hb
