// Engine assembly: store, world, services, component types.
#include "app/engine.h"

#include <mutex>

#include "ads/register_ads.h"
#include "ambient/register_ambient.h"
#include "city/register_city.h"
#include "app/frame_clock.h"
#include "house/opponents/register_opponents.h"
#include "house/opponents/register_watchers.h"
#include "house/outcomes/levels/register_levels.h"
#include "house/outcomes/register_outcomes.h"
#include "house/player/register_hud.h"
#include "house/player/register_player.h"
#include "house/replay/catch_recorder.h"
#include "house/replay/register_replay.h"
#include "menu/register_menu.h"
#include "platform/animation.h"
#include "platform/core/assets.h"
#include "platform/audio.h"
#include "platform/audio/audio_clip_loader.h"
#include "platform/backend/ad_network/simulated_ad_network.h"
#include "platform/backend/headless/event_log.h"
#include "platform/backend/headless/memory_analytics.h"
#include "platform/backend/headless/memory_prefs.h"
#include "platform/backend/sqlite/sqlite_prefs.h"
#include "platform/services/ads_sdk.h"
#include "platform/services/analytics.h"
#include "platform/services/data_dir.h"
#include "platform/services/device.h"
#include "platform/input.h"
#include "platform/core/log.h"
#include "platform/packages/register.h"
#include "platform/physics/physics.h"
#include "platform/core/registry.h"
#include "platform/core/world_driver.h"
#include "platform/render.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/register.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_system.h"
#include "rewards/register_rewards.h"
#include "state/save_check.h"
#include "state/register_types.h"

namespace hb::app {

void register_all_types() {
  // The registry refuses a second registration of a type, and tests build many engines.
  static std::once_flag once;
  std::call_once(once, [] {
    Registry& registry = Registry::instance();
    register_physics_types(registry);
    register_audio_types(registry);
    register_animation_types(registry);
    register_ui_types(registry);
    register_package_types(registry);
    // Scenes place cameras, lights and meshes headless too; only drawing them needs a window.
    register_render_types(registry);
    register_input_types(registry);
    register_state_types(registry);
    register_player_types(registry);
    register_hud_types(registry);
    register_outcome_types(registry);
    register_opponent_types(registry);
    register_level_types(registry);
    register_menu_types(registry);
    register_rewards_types(registry);
    register_ads_types(registry);
    register_watcher_types(registry);
    register_replay_types(registry);
    register_ambient_types(registry);
    register_city_types(registry);
  });
}

AssetLibrary& install_asset_loaders(World& world, const std::filesystem::path& content_dir) {
  AssetLibrary* library = world.service<AssetLibrary>();
  if (!library) library = &world.add_service<AssetLibrary>();
  SoundPaths sounds = default_sound_paths();
  sounds.list = content_dir / "sounds" / "sounds.json";
  set_audio_clip_loader(*library, sounds);
  set_animation_loaders(*library, content_dir);
  ui::set_sprite_loader(*library, content_dir);
  return *library;
}

Engine::Engine(const EngineOptions& options)
    : frame_time_(options.frame_time), content_dir_(options.content_dir), on_system_clock_(options.system_clock) {
  register_all_types();
  if (options.start_time) clock_.set(*options.start_time);
  open_store(options);
  world_ = std::make_unique<World>(*prefs_, options.seed);
  world_->set_clock(on_system_clock_ ? static_cast<const Clock&>(system_clock_) : clock_);
  // Before any component reads it: a hand-edited value is put right once, with one warning.
  repair_saved_state(*prefs_, world_->clock().now(), Culture::from_environment());
  install_services(options);
}

// The world goes first (it is declared last): its components may write the store as they go.
Engine::~Engine() {
  // A run that never reached the menu still delivers the events it kept for the SDK.
  deliver_kept_events(*world_);
  controls_.reset();
  world_.reset();
  prefs_.reset();
  if (data_dir_ && !data_dir_read_only_) log::close_file();
}

void Engine::open_store(const EngineOptions& options) {
  if (!options.data_dir) {
    prefs_ = std::make_unique<MemoryPrefs>();
    return;
  }
  const DataDir dir = resolve_data_dir(options.data_dir);
  if (!dir.ok()) throw EngineError(dir.error);
  data_dir_ = dir.path;
  data_dir_read_only_ = dir.read_only;
  // The log opens first, so that a store moved aside is reported in the folder it concerns.
  if (!dir.read_only) log::open_file(dir.path / kLogFileName);
  SqlitePrefsOpen opened = SqlitePrefs::open(dir.path / kPrefsFileName);
  store_note_ = opened.note;
  if (opened.store) {
    prefs_ = std::move(opened.store);
    return;
  }
  auto memory = std::make_unique<MemoryPrefs>();
  // A store that cannot be written still holds the player's progress: play on from it. The
  // store has said once that nothing will be saved.
  for (const PrefEntry& e : opened.saved) {
    if (e.kind == PrefKind::integer) {
      memory->set_int(e.key, e.int_value);
    } else {
      memory->set_string(e.key, e.text_value);
    }
  }
  if (!opened.read_only) log::error("playing on a store in memory: nothing will be saved this run");
  prefs_ = std::move(memory);
}

void Engine::install_services(const EngineOptions& options) {
  World& w = *world_;
  if (!on_system_clock_) w.add_service<FrameClock>(clock_, frame_time_);
  install_asset_loaders(w, content_dir_);
  if (data_dir_ && !data_dir_read_only_) {
    w.add_service<EventLogAnalytics>(*data_dir_, &w.clock());
  } else {
    w.add_service<MemoryAnalytics>();
  }
  install_device(w);
  install_simulated_ad_network(w, options.seed);
  ui::install_ui(w);
  w.add_service<SceneManager>(w, content_dir_).set_repeatable_async_loads(options.repeatable_async_loads);
  install_physics(w);
  install_animation(w, content_dir_);
  if (options.audio_output) {
    install_audio(w, options.audio_output());
  } else {
    install_audio(w);
  }
  // Last: its frame start sees the frame's input, its frame end every pose the frame made.
  w.add_service<CatchRecorder>();
}

PlayerControls& Engine::controls() {
  if (!controls_) controls_ = std::make_unique<PlayerControls>(*world_);
  return *controls_;
}

void Engine::frame() {
  if (controls_) controls_->step(static_cast<float>(frame_time_));
  step_world(*world_, static_cast<float>(frame_time_));
  if (after_frame_) after_frame_();
}

void Engine::frames(int count) {
  for (int i = 0; i < count; ++i) frame();
}

}  // namespace hb::app
