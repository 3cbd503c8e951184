// The advertising seam: what the game's advert controller asks of an advert SDK. Initialise
// with a completion callback, the request configuration, a mediation adapter, the
// application's foreground/background notifications, a run-on-the-main-thread executor, and
// per advert kind create, load, show, hide, destroy and is-loaded with the events loaded,
// failed to load, opening, closed, failed to show, reward earned, impression and paid.
//
// Like the SDKs of the phones, an implementation may call every callback on a thread of its
// own. A callback must therefore touch nothing of the game: it hands its work to
// run_on_main_thread, whose actions run on the main thread between frames, in the order they
// were handed over. The simulated advert network (platform/backend/ad_network/) serves this
// seam on the desktop and in the tests. May touch: nothing but itself.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/world.h"

namespace hb {

enum class AdKind { banner, rect_banner, interstitial, rewarded, app_open };
const char* ad_kind_name(AdKind kind);  // "banner", "rect-banner", "interstitial", "rewarded", "app-open"
std::optional<AdKind> parse_ad_kind(std::string_view name);

// Where a banner sits on the screen.
enum class AdPosition { top, bottom, top_left, top_right, bottom_left, bottom_right, center };
const char* ad_position_name(AdPosition position);  // "top", "bottom", "top_left", ...
std::optional<AdPosition> parse_ad_position(std::string_view name);

// Banner sizes in density-independent points, as the SDKs define them.
struct AdSize {
  int width = 320;
  int height = 50;
  static constexpr AdSize banner() { return {320, 50}; }
  static constexpr AdSize medium_rectangle() { return {300, 250}; }
  bool operator==(const AdSize&) const = default;
};

enum class AppState { background, foreground };
const char* app_state_name(AppState state);  // "Background", "Foreground"

enum class ScreenOrientation { portrait, landscape };

enum class ChildDirectedTreatment { unspecified, yes, no };
struct RequestConfiguration {
  ChildDirectedTreatment tag_for_child_directed_treatment = ChildDirectedTreatment::unspecified;
};

struct AdRequest {
  std::vector<std::string> keywords;
};

struct AdError {
  std::string message;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

struct InitializationStatus {
  std::vector<std::string> adapters;  // the adapters that are ready
};

// The events of one advert. Each may be called on an SDK thread: see the file comment.
struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const AdError&)> failed_to_load;
  std::function<void()> opening;
  std::function<void()> closed;
  std::function<void(const AdError&)> failed_to_show;
  std::function<void(const AdReward&)> reward_earned;
  std::function<void()> impression;
  std::function<void(long long micros)> paid;
};

// One advert of the SDK. Every operation is called on the main thread.
class Advert {
 public:
  virtual ~Advert() = default;
  virtual AdKind kind() const = 0;
  // Replaces the event hooks; set them before load().
  virtual void set_events(AdEvents events) = 0;
  virtual void load(const AdRequest& request) = 0;
  // A banner is shown where it was placed; the others take the whole screen until closed.
  virtual void show() = 0;
  virtual void hide() = 0;  // banners; the others ignore it
  // No event of this advert is delivered after it is destroyed.
  virtual void destroy() = 0;
  virtual bool is_loaded() const = 0;
};

class AdsSdk : public Service {
 public:
  using AppOpenLoaded = std::function<void(std::shared_ptr<Advert> advert, std::optional<AdError> error)>;

  virtual void initialise(std::function<void(const InitializationStatus&)> on_complete) = 0;
  virtual void set_request_configuration(const RequestConfiguration& configuration) = 0;
  virtual void initialise_mediation_adapter(std::string_view network) = 0;
  // The phone's option of keeping the game still while an advert covers it.
  virtual void set_app_pause_on_background(bool pause) = 0;
  // Returns a subscription number for unsubscribe_app_state.
  virtual int subscribe_app_state(std::function<void(AppState)> listener) = 0;
  virtual void unsubscribe_app_state(int subscription) = 0;
  // May be called from any thread; the action runs on the main thread between frames.
  virtual void run_on_main_thread(std::function<void()> action) = 0;

  virtual std::shared_ptr<Advert> create_banner(std::string unit_id, AdSize size, AdPosition position) = 0;
  virtual std::shared_ptr<Advert> create_interstitial(std::string unit_id) = 0;
  virtual std::shared_ptr<Advert> create_rewarded(std::string unit_id) = 0;
  virtual void load_app_open(std::string unit_id, ScreenOrientation orientation, const AdRequest& request,
                             AppOpenLoaded on_loaded) = 0;
  // The callback gets the error when the inspector could not open.
  virtual void open_ad_inspector(std::function<void(std::optional<AdError>)> on_closed) = 0;

  // True while an advert covers the whole screen and the game is held still, as a phone
  // holds the game under a full-screen advert. The host then calls hold_step instead of
  // World::frame, so the advert's own time goes on while the game's stands.
  virtual bool holds_application() const { return false; }
  virtual void hold_step(double /*real_seconds*/) {}
};

// One frame of the host: the world's frame, or the advert's own time while it holds the game.
// Returns false when the world stood still.
bool step_world(World& world, float real_dt);

}  // namespace hb
