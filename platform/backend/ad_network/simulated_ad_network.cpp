// The simulated advert network: adverts, their loads and shows, and the worker that calls back.
#include "platform/backend/ad_network/simulated_ad_network.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/services/device.h"

namespace hb {

// ---------------------------------------------------------------- one advert

class SimulatedAdNetwork::SimAdvert final : public Advert, public std::enable_shared_from_this<SimAdvert> {
 public:
  // load() leads from any state but loading to loading, and finish_loads goes on to loaded or
  // failed. Only a loaded full-screen advert can become shown; banners stay loaded while they are
  // on the screen.
  enum class State { created, loading, loaded, failed, shown };

  SimAdvert(SimulatedAdNetwork& network, AdKind kind, std::string unit_id, AdSize size, AdPosition position,
            std::uint64_t serial)
      : network_(network), kind_(kind), unit_id_(std::move(unit_id)), size_(size), position_(position),
        serial_(serial) {}

  AdKind kind() const override { return kind_; }
  void set_events(AdEvents events) override {
    std::lock_guard lock(mutex_);
    events_ = std::move(events);
  }
  void load(const AdRequest& request) override { network_.request_load(*this, request); }
  void show() override { network_.request_show(*this); }
  // Applies to the two banner kinds; for other kinds the call does nothing and is not recorded.
  // The banner stays loaded, so show() brings it back without a new load.
  void hide() override {
    if (kind_ != AdKind::banner && kind_ != AdKind::rect_banner) return;
    network_.calls_.push_back(std::string("hide ") + ad_kind_name(kind_));
    visible = false;
  }
  // The flag is checked again when a hook is delivered, so hooks already queued are dropped as
  // well. The lock is the advert's own and is released before the network is touched.
  void destroy() override {
    {
      std::lock_guard lock(mutex_);
      destroyed_ = true;
    }
    network_.calls_.push_back(std::string("destroy ") + ad_kind_name(kind_));
    network_.remove_from_screen(*this);
  }
  bool is_loaded() const override { return state == State::loaded && !destroyed(); }

  bool destroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
  }

  // Hands one of the advert's hooks to the worker; it is read there, under the lock, so that
  // set_events and destroy on the main thread never race the delivery.
  template <class Hook, class... Args>
  void fire(Hook AdEvents::*hook, Args... args) {
    // Holding self keeps the advert alive until the delivery has run, even if the game drops it
    // meanwhile. The arguments are copied because the call happens later on another thread.
    network_.deliver([self = shared_from_this(), hook, args...] {
      Hook call;
      {
        std::lock_guard lock(self->mutex_);
        if (self->destroyed_) return;
        call = self->events_.*hook;
      }
      // Called with the lock released, on a copy of the hook, so the hook may itself call
      // set_events, destroy or is_loaded; with the lock held, those would deadlock on the
      // non-recursive mutex.
      if (call) call(args...);
    });
  }

  const std::string& unit_id() const { return unit_id_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  std::uint64_t serial() const { return serial_; }

  // Main thread only.
  State state = State::created;
  // The time on the network's clock (now_) at which the load is decided; it has a meaning only in
  // the loading state.
  double due = 0;
  // Starts true, so a banner appears once it is loaded, without a call to show().
  bool visible = true;
  // Shared by finish_video and close_full_screen, so that closing a video whose countdown has
  // already paid does not pay a second time.
  bool reward_earned = false;

 private:
  // A plain reference: the network must outlive any advert the game still calls.
  SimulatedAdNetwork& network_;
  AdKind kind_;
  std::string unit_id_;
  AdSize size_;
  AdPosition position_;
  std::uint64_t serial_;
  // Guards events_ and destroyed_, which the worker reads. Mutable so that the const destroyed()
  // can lock it.
  mutable std::mutex mutex_;
  AdEvents events_;
  bool destroyed_ = false;
};

// ---------------------------------------------------------------- the network

SimulatedAdNetwork::SimulatedAdNetwork(World& world, std::uint64_t seed)
    : world_(world), random_(seed) {
#ifndef __EMSCRIPTEN__
  // The thread starts using the mutex, the queue and the flags at once; they are declared before
  // worker_ and so are already constructed.
  worker_ = std::thread([this] { worker_loop(); });
#endif
}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that the worker cannot miss it between testing its condition and going
    // to sleep.
    stopping_ = true;
  }
  work_ready_.notify_all();
  // The worker leaves its loop only when the queue is empty, so callbacks still queued are
  // delivered before this returns. Without a worker (browser build) joinable() is false.
  if (worker_.joinable()) worker_.join();
}

void SimulatedAdNetwork::initialise(std::function<void(const InitializationStatus&)> on_complete) {
  calls_.push_back("initialise");
  // With answer_initialise off the call is recorded and nothing more: initialised_ stays false,
  // and later loads fail as not initialised.
  if (!settings_.answer_initialise || !on_complete) return;
  InitializationStatus status;
  status.adapters = {"simulated"};
  deliver([on_complete = std::move(on_complete), status] { on_complete(status); });
  initialised_ = true;
}

// Only the child-directed tag is recorded; the configuration has no influence on which adverts
// load.
void SimulatedAdNetwork::set_request_configuration(const RequestConfiguration& configuration) {
  const char* tag = configuration.tag_for_child_directed_treatment == ChildDirectedTreatment::unspecified ? "unspecified"
                    : configuration.tag_for_child_directed_treatment == ChildDirectedTreatment::yes ? "yes"
                                                                                                    : "no";
  calls_.push_back(std::string("request-configuration ") + tag);
}

void SimulatedAdNetwork::initialise_mediation_adapter(std::string_view network) {
  calls_.push_back("mediation " + std::string(network));
}

void SimulatedAdNetwork::set_app_pause_on_background(bool pause) {
  calls_.push_back(std::string("app-pause ") + (pause ? "on" : "off"));
}

int SimulatedAdNetwork::subscribe_app_state(std::function<void(AppState)> listener) {
  // Identifiers count up from 1 and are not reused, so an old one cannot remove a newer listener.
  const int id = next_subscription_++;
  app_state_listeners_.emplace_back(id, std::move(listener));
  calls_.push_back("subscribe app-state");
  return id;
}

void SimulatedAdNetwork::unsubscribe_app_state(int subscription) {
  std::erase_if(app_state_listeners_, [subscription](const auto& entry) { return entry.first == subscription; });
}

// May be called from any thread, typically from a callback on the worker. The action runs at the
// next run_main_thread_actions.
void SimulatedAdNetwork::run_on_main_thread(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  main_thread_actions_.push_back(std::move(action));
}

// All adverts are made here, as shared pointers, which fire and request_show need for
// shared_from_this.
std::shared_ptr<SimulatedAdNetwork::SimAdvert> SimulatedAdNetwork::make_advert(AdKind kind, std::string unit_id,
                                                                               AdSize size, AdPosition position) {
  calls_.push_back(std::string("create ") + ad_kind_name(kind) + " " + unit_id);
  auto advert = std::make_shared<SimAdvert>(*this, kind, std::move(unit_id), size, position, next_serial_++);
  // The network keeps only weak pointers: the game owns its adverts, and one it lets go of while
  // loading just disappears without a callback. Expired entries are cleared here so the list does
  // not grow with every advert ever made.
  std::erase_if(adverts_, [](const std::weak_ptr<SimAdvert>& a) { return a.expired(); });
  adverts_.push_back(advert);
  return advert;
}

std::shared_ptr<Advert> SimulatedAdNetwork::create_banner(std::string unit_id, AdSize size, AdPosition position) {
  // The size alone decides the kind: a medium rectangle counts as a rect_banner, every other size
  // as a banner.
  const AdKind kind = size == AdSize::medium_rectangle() ? AdKind::rect_banner : AdKind::banner;
  return make_advert(kind, std::move(unit_id), size, position);
}

std::shared_ptr<Advert> SimulatedAdNetwork::create_interstitial(std::string unit_id) {
  return make_advert(AdKind::interstitial, std::move(unit_id), {}, AdPosition::center);
}

std::shared_ptr<Advert> SimulatedAdNetwork::create_rewarded(std::string unit_id) {
  return make_advert(AdKind::rewarded, std::move(unit_id), {}, AdPosition::center);
}

void SimulatedAdNetwork::load_app_open(std::string unit_id, ScreenOrientation /*orientation*/, const AdRequest& request,
                                       AppOpenLoaded on_loaded) {
  auto advert = make_advert(AdKind::app_open, std::move(unit_id), {}, AdPosition::center);
  request_load(*advert, request);
  // request_load only sets the due time, so registering the callback after it is early enough.
  // This entry also holds the only lasting strong pointer to the advert until finish_loads hands
  // it over.
  app_open_loads_.push_back({std::move(advert), std::move(on_loaded)});
}

void SimulatedAdNetwork::open_ad_inspector(std::function<void(std::optional<AdError>)> on_closed) {
  calls_.push_back("inspector");
  if (!on_closed) return;
  std::optional<AdError> error;
  if (settings_.inspector_fails) error = AdError{"the inspector is switched off in this build"};
  deliver([on_closed = std::move(on_closed), error] { on_closed(error); });
}

// ---------------------------------------------------------------- loading

void SimulatedAdNetwork::request_load(SimAdvert& advert, const AdRequest& request) {
  std::string keywords;
  for (const std::string& k : request.keywords) keywords += (keywords.empty() ? "" : ",") + k;
  // Keywords are joined with commas, so "a" and "b" are recorded as [a,b] and none as []. The call
  // is recorded even when the next line ignores it.
  calls_.push_back(std::string("load ") + ad_kind_name(advert.kind()) + " " + advert.unit_id() + " [" + keywords + "]");
  // A second load() during a load leaves the first due time unchanged instead of starting the
  // delay again.
  if (advert.state == SimAdvert::State::loading || advert.destroyed()) return;
  advert.state = SimAdvert::State::loading;
  advert.due = now_ + settings_.load_delay;
}

// Sets the reason only when it returns false. The checks run from the connection to initialisation
// to fill, so the first obstacle is the one reported. A world without a Device counts as
// connected.
bool SimulatedAdNetwork::load_succeeds(std::string* reason) {
  const Device* device = world_.service<Device>();
  if (device && !device->network_reachable()) {
    *reason = "No network connection";
    return false;
  }
  if (!initialised_) {
    *reason = "The advert SDK is not initialised";
    return false;
  }
  bool filled = settings_.fill;
  if (filled && settings_.fill_rate < 1.0) {
    // A number is drawn only when the rate is below 1 and the earlier checks passed, so the same
    // seed and the same loads give the same results. The draw lies in [0, 1): a rate of 0 never
    // fills, and 0.25 fills about one in four.
    filled = std::uniform_real_distribution<double>(0.0, 1.0)(random_) < settings_.fill_rate;
  }
  if (!filled) *reason = "No fill";
  return filled;
}

void SimulatedAdNetwork::finish_loads() {
  // Goes in order of creation, not of load() calls; adverts due in the same frame take their
  // random draws and queue their callbacks in that order.
  for (const std::weak_ptr<SimAdvert>& weak : adverts_) {
    const std::shared_ptr<SimAdvert> advert = weak.lock();
    // The small tolerance absorbs rounding: ten frames of 0.1 add up to slightly less than 1.0,
    // and without it a 1.0 second load would finish a frame late.
    if (!advert || advert->state != SimAdvert::State::loading || advert->due > now_ + 1e-9) continue;
    if (advert->destroyed()) {
      advert->state = SimAdvert::State::failed;
      continue;
    }
    std::string reason;
    // An empty unit identifier fails before load_succeeds is asked, so it uses up no random
    // number.
    const bool ok = !advert->unit_id().empty() && load_succeeds(&reason);
    if (advert->unit_id().empty()) reason = "No advert unit identifier";
    advert->state = ok ? SimAdvert::State::loaded : SimAdvert::State::failed;
    const auto pending = std::find_if(app_open_loads_.begin(), app_open_loads_.end(),
                                      [&](const PendingAppOpen& p) { return p.advert == advert; });
    if (pending != app_open_loads_.end()) {
      // Moved out before the erase, which destroys the entry. App-open adverts answer through this
      // one callback and not through the loaded and failed_to_load hooks.
      AppOpenLoaded on_loaded = std::move(pending->on_loaded);
      app_open_loads_.erase(pending);
      if (!on_loaded) continue;
      // On failure the callback gets a null advert together with the error; on success it gets the
      // advert and no error.
      std::shared_ptr<Advert> loaded = ok ? advert : nullptr;
      std::optional<AdError> error;
      if (!ok) error = AdError{reason};
      deliver([on_loaded = std::move(on_loaded), loaded, error] { on_loaded(loaded, error); });
      continue;
    }
    if (ok) {
      advert->fire(&AdEvents::loaded);
    } else {
      advert->fire(&AdEvents::failed_to_load, AdError{reason});
    }
  }
}

// ---------------------------------------------------------------- showing

void SimulatedAdNetwork::request_show(SimAdvert& advert) {
  calls_.push_back(std::string("show ") + ad_kind_name(advert.kind()));
  if (advert.destroyed()) return;
  if (advert.kind() == AdKind::banner || advert.kind() == AdKind::rect_banner) {
    // Works before the load has finished too: the flag is kept and the banner appears when its
    // state becomes loaded.
    advert.visible = true;
    return;
  }
  std::string problem;
  // Later tests overwrite earlier ones, so fail_show is reported ahead of an occupied screen, and
  // that ahead of an advert that is not ready. A refused advert keeps its state, so a loaded one
  // can be tried again.
  if (advert.state != SimAdvert::State::loaded) problem = "The advert is not ready";
  if (full_screen_) problem = "Another advert is on the screen";
  if (settings_.fail_show) problem = "The advert could not be shown";
  if (!problem.empty()) {
    advert.fire(&AdEvents::failed_to_show, AdError{problem});
    return;
  }
  // A full-screen advert is shown once; the next one must be loaded anew.
  advert.state = SimAdvert::State::shown;
  // The strong pointer keeps the advert alive while it is on the screen, even if the game drops
  // its own. It is also what makes holds_application() true.
  full_screen_ = advert.shared_from_this();
  full_screen_since_ = now_;
  // One queue and one worker deliver these in the order given here: opening, impression, paid.
  advert.fire(&AdEvents::opening);
  advert.fire(&AdEvents::impression);
  advert.fire(&AdEvents::paid, 1000LL);
}

void SimulatedAdNetwork::finish_video() {
  if (!full_screen_ || full_screen_->kind() != AdKind::rewarded || full_screen_->reward_earned) return;
  // Same tolerance as for loads. With video_seconds at 5 and a show at 10, the reward comes in the
  // first frame at or after 15. The video then stays on the screen until it is closed or
  // destroyed.
  if (now_ - full_screen_since_ + 1e-9 < settings_.video_seconds) return;
  full_screen_->reward_earned = true;
  full_screen_->fire(&AdEvents::reward_earned, AdReward{"reward", 1});
}

bool SimulatedAdNetwork::close_full_screen(bool with_reward) {
  if (!full_screen_) return false;
  // The local pointer keeps the advert alive for the rest of the method, while the screen is
  // already free for another show.
  const std::shared_ptr<SimAdvert> advert = std::move(full_screen_);
  full_screen_.reset();
  calls_.push_back(std::string("close ") + ad_kind_name(advert->kind()));
  if (advert->kind() == AdKind::rewarded && with_reward && !advert->reward_earned) {
    advert->reward_earned = true;
    // Queued before closed, so the game knows of the reward by the time it hears that the advert
    // is gone.
    advert->fire(&AdEvents::reward_earned, AdReward{"reward", 1});
  }
  advert->fire(&AdEvents::closed);
  return true;
}

void SimulatedAdNetwork::remove_from_screen(const SimAdvert& advert) {
  // Destroying the advert on the screen frees it and lets the game go on, but no closed hook is
  // fired.
  if (full_screen_.get() == &advert) full_screen_.reset();
}

AdOnScreen SimulatedAdNetwork::on_screen(const SimAdvert& advert) const {
  AdOnScreen shown;
  shown.kind = advert.kind();
  shown.position = advert.position();
  shown.size = advert.size();
  shown.unit_id = advert.unit_id();
  shown.serial = advert.serial();
  shown.reward_earned = advert.reward_earned;
  if (advert.kind() == AdKind::rewarded) {
    // Shown at 10 with a 5 second video, the countdown reads 3 at time 12 and stays at 0 from 15
    // on. full_screen_since_ belongs to the advert on the screen, so the result has a meaning only
    // for that one.
    shown.seconds_left = std::max(0.0, settings_.video_seconds - (now_ - full_screen_since_));
  }
  return shown;
}

std::optional<AdOnScreen> SimulatedAdNetwork::full_screen() const {
  if (!full_screen_) return std::nullopt;
  return on_screen(*full_screen_);
}

std::vector<AdOnScreen> SimulatedAdNetwork::banners_on_screen() const {
  std::vector<AdOnScreen> shown;
  for (const std::weak_ptr<SimAdvert>& weak : adverts_) {
    const std::shared_ptr<SimAdvert> advert = weak.lock();
    if (!advert || (advert->kind() != AdKind::banner && advert->kind() != AdKind::rect_banner)) continue;
    // All three must hold: the load succeeded, hide() is not in force, and the advert has not been
    // destroyed.
    if (advert->state == SimAdvert::State::loaded && advert->visible && !advert->destroyed()) {
      shown.push_back(on_screen(*advert));
    }
  }
  return shown;
}

// ---------------------------------------------------------------- the frame

void SimulatedAdNetwork::advance(double real_seconds) {
  // The clock moves first, so that loads and videos falling due within this step are handled in
  // it. settle() comes last and waits for the callbacks they queued.
  now_ += real_seconds;
  finish_loads();
  finish_video();
  settle();
}

void SimulatedAdNetwork::begin_frame(World& world) {
  // Unscaled time, so a game that slows or stops its own clock does not delay the adverts.
  advance(world.time().unscaled_delta_time);
  // Must follow advance(): by then the worker has finished, so actions handed over by this frame's
  // callbacks run in this same frame.
  run_main_thread_actions();
}

// The game stands while the advert holds it, so what the callbacks handed over waits for it.
void SimulatedAdNetwork::hold_step(double real_seconds) { advance(real_seconds); }

void SimulatedAdNetwork::application_pause(World& /*world*/, bool paused) {
  const AppState state = paused ? AppState::background : AppState::foreground;
  // Each listener is copied into its call (clang 14 cannot capture a structured binding).
  for (const auto& entry : app_state_listeners_) {
    // Queued without waiting for delivery; the next settle() does that. As the call holds a copy,
    // a listener removed after this point still hears of the change.
    deliver([listener = entry.second, state] { listener(state); });
  }
}

void SimulatedAdNetwork::run_main_thread_actions() {
  std::vector<std::function<void()>> actions;
  {
    std::lock_guard lock(mutex_);
    // The swap keeps the lock short. The actions run without it, so they may call
    // run_on_main_thread themselves.
    actions.swap(main_thread_actions_);
  }
  // Actions handed over while these run wait for the next frame.
  for (const auto& action : actions) action();
}

// ---------------------------------------------------------------- the worker

void SimulatedAdNetwork::deliver(std::function<void()> callback) {
  {
    std::lock_guard lock(mutex_);
    deliveries_.push_back(std::move(callback));
  }
  work_ready_.notify_one();
}

void SimulatedAdNetwork::settle() {
#ifdef __EMSCRIPTEN__
  // The browser build has no threads: the deliveries run here, between the network's frame
  // work and the main-thread actions, where the worker would have run them.
  for (;;) {
    std::function<void()> callback;
    {
      std::lock_guard lock(mutex_);
      if (deliveries_.empty()) return;
      callback = std::move(deliveries_.front());
      deliveries_.pop_front();
    }
    // Runs with the lock released, so the callback can queue further work. Deliveries it adds are
    // picked up by this same loop before settle() returns.
    callback();
  }
#endif
  std::unique_lock lock(mutex_);
  // Both parts are needed: the worker takes a callback off the queue before running it, so an
  // empty queue may still mean one is in progress. For the same reason a callback must not call
  // settle() on the worker: it would wait for itself for ever.
  work_done_.wait(lock, [this] { return deliveries_.empty() && !worker_busy_; });
}

void SimulatedAdNetwork::worker_loop() {
  std::unique_lock lock(mutex_);
  while (true) {
    // The condition is tested before sleeping and after each wake-up, so neither an early
    // notification nor a spurious wake-up does harm.
    work_ready_.wait(lock, [this] { return stopping_ || !deliveries_.empty(); });
    if (deliveries_.empty()) return;  // stopping, and nothing left to deliver
    std::function<void()> callback = std::move(deliveries_.front());
    deliveries_.pop_front();
    worker_busy_ = true;
    // Released for the call because callbacks use run_on_main_thread, which takes the same mutex.
    // worker_busy_ was set first, so settle() keeps waiting during the gap.
    lock.unlock();
    callback();
    lock.lock();
    worker_busy_ = false;
    // Wakes settle() only when the queue has run dry, since its condition could not hold before
    // that.
    if (deliveries_.empty()) work_done_.notify_all();
  }
}

SimulatedAdNetwork& install_simulated_ad_network(World& world, std::uint64_t seed) {
  // When the world already has the network it is returned as it is, and the seed passed here is
  // ignored.
  if (auto* existing = world.service<SimulatedAdNetwork>()) return *existing;
  return world.add_service<SimulatedAdNetwork>(world, seed);
}

}  // namespace hb
