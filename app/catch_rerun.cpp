// The rerun: set up as at the load, feed the journal frame by frame, compare at the catch.
#include "app/catch_rerun.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <tuple>

#include "ads/ads_controller.h"
#include "ads/ads_manager.h"
#include "app/sim_runner.h"
#include "city/city_mode_level_selection.h"
#include "house/outcomes/collection_manager.h"
#include "house/outcomes/time_manager.h"
#include "house/player/camera_changer.h"
#include "house/player/check_item_distance.h"
#include "house/player/game_controller.h"
#include "menu/menu_controller.h"
#include "menu/shop_manager.h"
#include "rewards/timed_rewards_energy.h"
#include "rewards/video_reward.h"
#include "state/city_mode_link.h"
#include "state/common_info.h"
#include "state/game_manager.h"
#include "state/template_holder.h"
#include "house/replay/catch_recorder.h"
#include "platform/core/world_driver.h"
#include "platform/packages/joystick.h"
#include "platform/physics/character_mover.h"
#include "platform/render/camera.h"
#include "platform/services/ads_sdk.h"
#include "platform/ui/button.h"
#include "state/object_names.h"

namespace hb::app {

namespace {

// Walks one kind of journal entry in step with the frames.
template <class Entry>
class Cursor {
 public:
  // Only a reference is kept, so the journal must outlive the cursor and the Feeder that holds it.
  explicit Cursor(const std::vector<Entry>& entries) : entries_(entries) {}
  // Hands over each entry once and relies on the entries being in frame order. With entries at
  // frames 3, 3 and 7, a call for frame 5 passes both 3s and leaves 7 for later.
  template <class Fn>
  void each_at(std::uint32_t frame, Fn&& fn) {
    while (next_ < entries_.size() && entries_[next_].frame <= frame) fn(entries_[next_++]);
  }

 private:
  const std::vector<Entry>& entries_;
  std::size_t next_ = 0;
};

// Writes the recorded keys over the store; keys that are not in the list are left as they are.
void restore_store(Prefs& prefs, const std::vector<PrefEntry>& entries) {
  for (const PrefEntry& e : entries) {
    if (e.kind == PrefKind::integer) {
      prefs.set_int(e.key, e.int_value);
    } else {
      prefs.set_string(e.key, e.text_value);
    }
  }
}

// Plays the journal into the rerun's world. Each kind of entry has its own cursor, and feed
// applies them in a fixed order: frame time, look, place, stick, then commands. It must be called
// with rising frame numbers, before the frame is stepped.
class Feeder {
 public:
  Feeder(Engine& engine, const InputJournal& journal)
      : engine_(engine), sticks_(journal.sticks), looks_(journal.looks), places_(journal.places),
        frame_times_(journal.frame_times), commands_(journal.commands) {}

  // Everything the journal puts before this frame; returns the frame time to run it at.
  float feed(std::uint32_t frame) {
    World& world = engine_.world();
    // The last value is kept in dt_, so a frame without an entry runs at the time of the one
    // before it.
    frame_times_.each_at(frame, [&](const FrameTimeInput& e) { dt_ = e.dt; });
    // Looked up again for each frame, as a command may have changed the scene. Without a player
    // the look and place entries are still consumed, not saved up for later.
    Object* player = world.find_with_tag(names::kPlayerTag);
    looks_.each_at(frame, [&](const LookInput& e) {
      if (!player) return;
      player->transform().local_rotation = e.body;
      if (Object* head = player->find_descendant(kMainCameraName)) head->transform().local_rotation = e.head;
    });
    places_.each_at(frame, [&](const PlaceInput& e) {
      if (!player) return;
      player->transform().set_position(e.position);
      // Clears a push still under way, which would otherwise carry the player off the recorded
      // position.
      if (auto* mover = player->get_component<CharacterMover>()) mover->set_knock_back(glm::vec3(0.0f));
    });
    sticks_.each_at(frame, [&](const StickInput& e) {
      Joystick* stick = world.find_first<Joystick>();
      if (!stick) return;
      if (e.held) {
        stick->hold(e.value);
      } else {
        stick->release();
      }
    });
    // Run last, so a click or call finds this frame's look, place and stick already set.
    commands_.each_at(frame, [&](const CommandInput& e) { run(e); });
    return dt_;
  }

 private:
  void run(const CommandInput& e) {
    World& world = engine_.world();
    switch (e.kind) {
      case CommandInput::Kind::click:
        // A path that leads to no object, or to one without a button, is skipped without stopping
        // the rerun.
        if (Object* object = sim::find_by_path(world, e.path)) {
          if (auto* button = object->get_component<ui::Button>()) button->click();
        }
        break;
      case CommandInput::Kind::call: {
        // Takes the runner's output, which is dropped when this case ends.
        std::ostringstream quiet;
        sim::Runner runner(engine_, quiet);
        sim::Script script;
        script.steps.push_back({0, "", sim::Call{e.path, e.component, e.op, e.arg}});
        runner.run(script);
        break;
      }
      // For the three store commands, path holds the key.
      case CommandInput::Kind::pref_int: engine_.prefs().set_int(e.path, e.value); break;
      case CommandInput::Kind::pref_text: engine_.prefs().set_string(e.path, e.arg.value_or("")); break;
      case CommandInput::Kind::pref_delete: engine_.prefs().delete_key(e.path); break;
    }
  }

  Engine& engine_;
  Cursor<StickInput> sticks_;
  Cursor<LookInput> looks_;
  Cursor<PlaceInput> places_;
  Cursor<FrameTimeInput> frame_times_;
  Cursor<CommandInput> commands_;
  // Zero until the first frame time entry; rerun_catch then steps with its own frame_time instead.
  float dt_ = 0.0f;
};

// The rerun's scene stores its own instances and flags in the game's static values, which
// the live run shares: every one is put back as it was when the rerun ends, so a bot that
// checks its replay plays on in its own house.
class LiveStatics {
 public:
  LiveStatics()
      : carried_(CarriedValues::now()),
        saved_(std::tuple(CityModeLink::cityModeGameController_Instance, GameManager::Instance, TemplateHolder::Instance,
                          TimeManager::instance, CollectionManager::instance, Game_controller::Instance,
                          checkItemDistance::Instance, cameraChanger::Instance, ShopManager::instance,
                          MenuController::instance, MenuController::instance_MC, TimedRewardsEnergy::instance,
                          VideoReward::instance, AdsController::Instance, AdsManager::Instance)),
        cityLevelNum_(CityModeLevelSelection::cityLevelNum),
        RECT_BOX_(CommonInfo::RECT_BOX),
        isAdsInitialized_(AdsController::isAdsInitialized) {}
  // Not copyable, since a second copy would write the saved values back a second time, at the end
  // of its own life.
  LiveStatics(const LiveStatics&) = delete;
  LiveStatics& operator=(const LiveStatics&) = delete;
  ~LiveStatics() {
    carried_.apply();
    // This list must keep the order used in the constructor. MenuController's two references share
    // a type, so swapping them would still compile.
    std::tie(CityModeLink::cityModeGameController_Instance, GameManager::Instance, TemplateHolder::Instance,
             TimeManager::instance, CollectionManager::instance, Game_controller::Instance, checkItemDistance::Instance,
             cameraChanger::Instance, ShopManager::instance, MenuController::instance, MenuController::instance_MC,
             TimedRewardsEnergy::instance, VideoReward::instance, AdsController::Instance, AdsManager::Instance) = saved_;
    CityModeLevelSelection::cityLevelNum = cityLevelNum_;
    CommonInfo::RECT_BOX = RECT_BOX_;
    AdsController::isAdsInitialized = isAdsInitialized_;
  }

 private:
  CarriedValues carried_;
  std::tuple<Ref<CityModeLink>, Ref<GameManager>, Ref<TemplateHolder>, Ref<TimeManager>, Ref<CollectionManager>,
             Ref<Game_controller>, Ref<checkItemDistance>, Ref<cameraChanger>, Ref<ShopManager>, Ref<MenuController>,
             Ref<MenuController>, Ref<TimedRewardsEnergy>, Ref<VideoReward>, Ref<AdsController>, Ref<AdsManager>>
      saved_;
  int cityLevelNum_;
  std::string RECT_BOX_;
  bool isAdsInitialized_;
};

std::string where(glm::vec3 p) {
  // snprintf cuts the text to the buffer's size, so very large coordinates are shortened and
  // cannot overrun it.
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

}  // namespace

float CatchRerun::player_gap() const { return glm::distance(live_player, rerun_player); }
// Without an owner in the live record the gap is 0, which lets matches decide on the player alone.
float CatchRerun::owner_gap() const { return has_owner ? glm::distance(live_owner, rerun_owner) : 0.0f; }

bool CatchRerun::matches(float tolerance) const {
  // rerun_frame is empty when the rerun caught nothing, and an empty optional never equals a frame
  // number. The catch must fall on exactly the same frame; the tolerance covers positions only.
  return problem.empty() && rerun_frame == live_frame && player_gap() <= tolerance && owner_gap() <= tolerance;
}

std::string CatchRerun::describe() const {
  if (!problem.empty()) return problem;
  std::string text = "caught at frame " + std::to_string(live_frame) + ", again at " +
                     (rerun_frame ? "frame " + std::to_string(*rerun_frame) : std::string("no frame"));
  char gaps[96];
  std::snprintf(gaps, sizeof gaps, "; player %.3f m apart", static_cast<double>(player_gap()));
  text += gaps;
  text += " " + where(live_player) + " / " + where(rerun_player);
  if (has_owner) {
    std::snprintf(gaps, sizeof gaps, "; owner %.3f m apart", static_cast<double>(owner_gap()));
    text += gaps;
  }
  return text;
}

// Plays a recorded house again in a second engine and reports how close it came to the live catch.
// The checks come first, so a recording that cannot be replayed returns with problem set before
// any static value is touched or an engine is built.
CatchRerun rerun_catch(const CatchRecording& recording, const std::filesystem::path& content_dir, double frame_time) {
  CatchRerun out;
  if (!recording.last_catch) {
    out.problem = "nothing was caught since the scene was loaded";
    return out;
  }
  out.live_frame = recording.last_catch->frame;
  // Null when the frame's record is no longer held, which leaves no live positions to compare
  // with.
  const FrameRecord* live = recording.record_of(out.live_frame);
  if (!live) {
    out.problem = "the catch at frame " + std::to_string(out.live_frame) + " is older than the last 15 seconds";
    return out;
  }
  if (!recording.journal.complete) {
    out.problem = "the journal stopped at its ceiling; the house cannot be played again";
    return out;
  }
  if (recording.build_index < 0) {
    out.problem = "the recorded scene has no build index";
    return out;
  }
  out.live_player = live->player.position;
  out.has_owner = live->owner_count > 0;
  // Only the first owner is compared, however many the record holds.
  if (out.has_owner) out.live_owner = live->owners[0].pose.position;

  // Declared before the engine because locals are destroyed in reverse: the engine and its world
  // go first, and the live values are put back after them. This also covers every early return
  // below.
  const LiveStatics kept;
  recording.carried_at_load.apply();
  EngineOptions options;
  options.content_dir = content_dir;
  options.frame_time = frame_time;
  Engine engine(options);
  World& world = engine.world();
  // Store, random state and time scale are set before the scene is loaded, so whatever reads them
  // during the load finds the recorded values.
  restore_store(engine.prefs(), recording.prefs_at_load);
  world.random() = recording.random_at_load;
  world.set_time_scale(recording.time_scale_at_load);
  const std::vector<std::string> problems = sim::load_scene_now(world, {recording.build_index, {}});
  if (!problems.empty()) {
    out.problem = "the scene " + std::to_string(recording.build_index) + " was refused: " + problems.front();
    return out;
  }
  // The rerun's own recorder counts its frames and notes its catch, so both sides are measured the
  // same way.
  const CatchRecorder* again = world.service<CatchRecorder>();
  if (!again) {
    out.problem = "the rerun has no recorder";
    return out;
  }
  Feeder feeder(engine, recording.journal);
  // Feeds the frame about to run, not the one just finished: with 899 frames recorded and a catch
  // at 900, it feeds 900, steps once and ends. It goes on to the live frame even if the rerun
  // catches sooner.
  while (again->recording().frames < out.live_frame) {
    const std::uint32_t next = again->recording().frames + 1;
    const float dt = feeder.feed(next);
    // A full-screen advert holds the game: its time passes without a frame, as it did live.
    for (int held = 0; !step_world(world, dt > 0.0f ? dt : static_cast<float>(frame_time)); ++held) {
      // Counts steps that produced no frame, so an advert that does not end gives a reported
      // problem instead of an endless loop.
      if (held > 100000) {
        out.problem = "an advert held the rerun still at frame " + std::to_string(next);
        return out;
      }
    }
  }
  if (again->recording().last_catch) out.rerun_frame = again->recording().last_catch->frame;
  // Positions are read at the live catch's frame, not at the rerun's own catch, so the gaps
  // compare the same moment even when the two catches differ.
  if (const FrameRecord* r = again->recording().record_of(out.live_frame)) {
    out.rerun_player = r->player.position;
    if (out.has_owner && r->owner_count > 0) out.rerun_owner = r->owners[0].pose.position;
  }
  return out;
}

}  // namespace hb::app
