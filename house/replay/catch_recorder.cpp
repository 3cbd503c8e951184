// The recorder: the load's starting state, the journal at each frame start, the poses and
// the catch at each frame end.
#include "house/replay/catch_recorder.h"

#include <algorithm>
#include <cmath>

#include "house/opponents/cctv_detector.h"
#include "house/opponents/dog.h"
#include "house/opponents/searching_for_player.h"
#include "house/outcomes/result_screens.h"
#include "house/outcomes/time_manager.h"
#include "platform/core/world.h"
#include "platform/packages/joystick.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "state/common_info.h"
#include "state/game_manager.h"
#include "state/menu_flags.h"
#include "state/object_names.h"

namespace hb {

namespace {

// Turns each frame into a pose record and a journal of outside input. begin_frame numbers the
// frame and journals what differs from the state the last late_update left; late_update samples
// the poses, looks for a catch and stores the player's pose for the next comparison. Between the
// two, between_frames_ is true, which tells a click from outside from one the game makes itself. A
// scene change resets all of it, and a full journal stops taking entries while poses and catches
// go on.
float yaw_of(const Transform& t) {
  const glm::vec3 forward = t.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  return std::atan2(forward.x, forward.z);
}

FigurePose pose_of(const Object& object) { return {object.transform().position(), yaw_of(object.transform())}; }

// Compares without tolerance, so even the smallest turn made between frames is journalled. q and
// -q count as different though they are the same rotation, which costs at most an extra entry.
bool same(const glm::quat& a, const glm::quat& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Tested from the last stage back, because several flags can be set together: Spotted along with
// Playerfound gives spotted, not near.
OwnerAlert alert_of(const Searching_forPlayer& s) {
  if (s.Spotted) return OwnerAlert::spotted;
  if (s.Turnaroundtowards_player) return OwnerAlert::turning;
  if (s.Playerfound) return OwnerAlert::near;
  return OwnerAlert::patrol;
}

// The first trigger box on the object, in the object's own frame (dogs) or the world's.
std::optional<WatchVolume> trigger_box(const Object& object, bool in_world) {
  for (const BoxCollider* box : object.get_components<BoxCollider>()) {
    if (!box->is_trigger) continue;
    const Transform& t = object.transform();
    const glm::mat4 m = t.world_matrix();
    // The lengths of the matrix's first three columns are the scale along each axis, parents
    // included: a box 2 wide under a scale of 1.5 is stored as 3 wide.
    const glm::vec3 scale(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2])));
    WatchVolume v;
    v.size = box->size * scale;
    if (in_world) {
      v.centre = glm::vec3(t.world_matrix() * glm::vec4(box->center, 1.0f));
      v.rotation = t.rotation();
    } else {
      // Scaled but neither turned nor moved, so the box has to be placed with the pose recorded
      // for the dog in each frame.
      v.centre = box->center * scale;
    }
    return v;
  }
  return std::nullopt;
}

}  // namespace

CarriedValues CarriedValues::now() {
  CarriedValues v;
  v.gameStart = GameManager::gameStart;
  v.isNext = MenuControllerStatics::isNext;
  v.Calledfrom_LevelsNext = MenuControllerStatics::Calledfrom_LevelsNext;
  v.fromHome = splashScriptStatics::fromHome;
  v.LEVEL_LOAD = CommonInfo::LEVEL_LOAD;
  v.LOADED_LEVEL = CommonInfo::LOADED_LEVEL;
  v.MODE_NAME = CommonInfo::MODE_NAME;
  v.timer_is_failed = TimeManager::is_failed;
  v.extraTime = TimeManager::extraTime;
  return v;
}

// Mirrors now() field by field; a value added to one has to be added to the other, or a second run
// starts from a different state.
void CarriedValues::apply() const {
  GameManager::gameStart = gameStart;
  MenuControllerStatics::isNext = isNext;
  MenuControllerStatics::Calledfrom_LevelsNext = Calledfrom_LevelsNext;
  splashScriptStatics::fromHome = fromHome;
  CommonInfo::LEVEL_LOAD = LEVEL_LOAD;
  CommonInfo::LOADED_LEVEL = LOADED_LEVEL;
  CommonInfo::MODE_NAME = MODE_NAME;
  TimeManager::is_failed = timer_is_failed;
  TimeManager::extraTime = extraTime;
}

// Counts the entries in use and the lengths of their strings, not the spare capacity of the
// vectors.
std::size_t InputJournal::bytes() const {
  std::size_t total = sticks.size() * sizeof(StickInput) + looks.size() * sizeof(LookInput) +
                      places.size() * sizeof(PlaceInput) + frame_times.size() * sizeof(FrameTimeInput);
  for (const CommandInput& c : commands) {
    total += sizeof(CommandInput) + c.path.size() + c.component.size() + c.op.size() + (c.arg ? c.arg->size() : 0);
  }
  return total;
}

std::vector<FrameRecord> CatchRecording::frames_in_order() const {
  std::vector<FrameRecord> out;
  if (ring.empty()) return out;
  out.reserve(ring.size());
  // A slow screen fills the ring with more than 15 seconds: the older part is left out.
  const double newest = ring[(ring_start + ring.size() - 1) % ring.size()].time;
  // Walks from the oldest record and wraps at the end. With 1800 records and ring_start 5, the
  // first read is index 5 and the newest is (5 + 1799) % 1800 = 4.
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const FrameRecord& r = ring[(ring_start + i) % ring.size()];
    if (r.time >= newest - kReplaySeconds) out.push_back(r);
  }
  return out;
}

// Gives null for a frame already overwritten and also for one that was never sampled, such as a
// frame with no game time.
const FrameRecord* CatchRecording::record_of(std::uint32_t frame) const {
  for (const FrameRecord& r : ring) {
    if (r.frame == frame) return &r;
  }
  return nullptr;
}

CatchRecorder::CatchRecorder() { recording_.ring.reserve(kReplayRingFrames); }

// ---------------------------------------------------------------- the load

void CatchRecorder::scene_changed(World& world) { start_recording(world); }

void CatchRecorder::start_recording(World& world) {
  // The ring's storage is moved out before the reset and put back after it, so a new load reuses
  // the memory reserved in the constructor.
  std::vector<FrameRecord> ring = std::move(recording_.ring);
  ring.clear();
  recording_ = CatchRecording{};
  recording_.ring = std::move(ring);
  recording_.prefs_at_load = world.prefs().entries();
  recording_.random_at_load = world.random();
  recording_.time_scale_at_load = world.time().time_scale;
  recording_.carried_at_load = CarriedValues::now();
  game_seconds_ = 0.0;
  // A whole second before time 0, so the first frame in which game time moves is sampled however
  // short it is.
  last_sample_ = -1.0;
  player_ = nullptr;
  last_stick_.reset();
  last_stick_held_ = false;
  // No real frame time is negative, so the first frame start after a load journals its dt.
  last_dt_ = -1.0f;
  spotted_ = {};
  chance_given_ = false;
  game_started_ = false;
  between_frames_ = true;
}

// ---------------------------------------------------------------- frame start

void CatchRecorder::begin_frame(World& world) {
  if (recording_.frames == 0) {
    recording_.build_index = world.scene().build_index;
    recording_.scene_name = world.scene().name;
  }
  // Raised before anything is journalled, so entries carry the number of the frame about to run,
  // starting at 1.
  ++recording_.frames;
  between_frames_ = false;
  if (!journal_full()) journal_outside_changes(world);
}

void CatchRecorder::journal_outside_changes(World& world) {
  const std::uint32_t frame = recording_.frames;
  InputJournal& journal = recording_.journal;
  const float dt = world.time().unscaled_delta_time;
  // Only changes are stored: a hundred frames of equal length make one entry, which holds until
  // the next.
  if (dt != last_dt_) {
    journal.frame_times.push_back({frame, dt});
    last_dt_ = dt;
  }
  if (const Joystick* stick = world.find_first<Joystick>()) {
    const glm::vec2 value = stick->input();
    // The held flag is compared as well as the value, since a thumb can rest on the stick or leave
    // it while the value stays 0.
    if (!last_stick_ || last_stick_->value != value || last_stick_held_ != stick->held()) {
      StickInput input{frame, value, stick->held()};
      journal.sticks.push_back(input);
      last_stick_ = input;
      last_stick_held_ = stick->held();
    }
  }
  Object* player = find_player(world);
  if (!player) return;
  // A player the last frame did not leave (the first frame, a new scene) is journalled whole.
  const bool known = player_.get() == player;
  const Object* head = player->find_descendant(kMainCameraName);
  const glm::quat body = player->transform().local_rotation;
  const glm::quat head_rotation = head ? head->transform().local_rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  if (!known || !same(body, player_body_) || !same(head_rotation, player_head_)) {
    journal.looks.push_back({frame, body, head_rotation});
  }
  const glm::vec3 position = player->transform().position();
  // Compared with where the last frame end left him, so movement the game made inside a frame is
  // not journalled, only a move made between frames.
  if (!known || position != player_position_) journal.places.push_back({frame, position});
}

void CatchRecorder::clicked(const ui::Button& button) {
  if (!between_frames_) return;  // the game's own clicks replay themselves
  CommandInput input;
  input.kind = CommandInput::Kind::click;
  input.path = button.object().path();
  add_command(std::move(input));
}

void CatchRecorder::note_call(const std::string& path, const std::string& component, const std::string& op,
                              const std::optional<std::string>& arg) {
  CommandInput input;
  input.kind = CommandInput::Kind::call;
  input.path = path;
  input.component = component;
  input.op = op;
  input.arg = arg;
  add_command(std::move(input));
}

void CatchRecorder::note_pref_int(const std::string& key, int value) {
  CommandInput input;
  input.kind = CommandInput::Kind::pref_int;
  input.path = key;
  input.value = value;
  add_command(std::move(input));
}

void CatchRecorder::note_pref_text(const std::string& key, const std::string& text) {
  CommandInput input;
  input.kind = CommandInput::Kind::pref_text;
  input.path = key;
  input.arg = text;
  add_command(std::move(input));
}

void CatchRecorder::note_pref_delete(const std::string& key) {
  CommandInput input;
  input.kind = CommandInput::Kind::pref_delete;
  input.path = key;
  add_command(std::move(input));
}

// With 7 frames counted, a command noted before the next begin_frame gets 8, and one noted during
// frame 8 also gets 8, because the counter has gone up by then.
void CatchRecorder::add_command(CommandInput input) {
  if (journal_full()) return;
  // Between frames it comes before the next one; inside a frame's input, before this one.
  input.frame = recording_.frames + (between_frames_ ? 1 : 0);
  recording_.journal.commands.push_back(std::move(input));
}

// Also closes the journal: once complete turns false it stays so until the next load, and what was
// journalled up to then is kept.
bool CatchRecorder::journal_full() {
  InputJournal& journal = recording_.journal;
  if (!journal.complete) return true;
  // Checked at each frame start against a cheap bound first: the exact sum walks the commands.
  const std::size_t rough = (journal.sticks.size() + journal.looks.size() + journal.places.size() +
                             journal.frame_times.size() + journal.commands.size()) * sizeof(CommandInput);
  if (rough < kReplayMaxJournalBytes || journal.bytes() < kReplayMaxJournalBytes) return false;
  journal.complete = false;
  return true;
}

// ---------------------------------------------------------------- frame end

void CatchRecorder::late_update(World& world) {
  game_seconds_ += world.time().delta_time;
  // A frame with no game time adds no record. At 240 frames a second about every second frame is
  // sampled; the 1e-9 keeps a rounding error from putting a due sample off by a frame.
  if (world.time().delta_time > 0.0f && game_seconds_ - last_sample_ >= kReplaySampleSeconds - 1e-9) {
    sample(world);
    last_sample_ = game_seconds_;
  }
  // Must come before remember_player, as must sample: both fall back on the player of the previous
  // frame, which remember_player overwrites.
  watch_for_catch(world);
  remember_player(world);
  between_frames_ = true;
}

// The player found last frame, while he is still the active object with the player's tag: a
// search by tag walks the whole scene, and the recorder asks several times a frame.
Object* CatchRecorder::find_player(World& world) const {
  Object* known = player_.get();
  if (known && known->active_in_hierarchy() && !known->pending_destroy() && known->tag() == names::kPlayerTag) {
    return known;
  }
  return world.find_with_tag(names::kPlayerTag);
}

void CatchRecorder::sample(World& world) {
  FrameRecord r;
  r.frame = recording_.frames;
  r.time = game_seconds_;
  // The failed panel switches the player off in the frame it comes up; he is still there.
  const Object* player = find_player(world);
  // Works for the frame in which he is switched off; remember_player then clears player_, and
  // later records have no player.
  if (!player) player = player_.get();
  if (player) {
    r.player_present = true;
    r.player = pose_of(*player);
  }
  for (const Searching_forPlayer* s : world.find_all<Searching_forPlayer>()) {
    if (r.owner_count == kReplayMaxOwners) break;
    r.owners[r.owner_count++] = {pose_of(s->object()), alert_of(*s), s->Playerfound_distance, s->Rotate_towardsdistance};
  }
  const std::vector<Dog*> dogs = world.find_all<Dog>();
  for (const Dog* dog : dogs) {
    if (r.dog_count == kReplayMaxDogs) break;
    // True only the first time this dog's slot is reached, so each volume is taken once. A dog
    // without a trigger box gets a default volume, which keeps volumes and poses on the same
    // index.
    if (recording_.dog_volumes.size() == r.dog_count) {
      recording_.dog_volumes.push_back(trigger_box(dog->object(), false).value_or(WatchVolume{}));
    }
    r.dogs[r.dog_count++] = pose_of(dog->object());
  }
  // Cameras stay where they are: their volumes are taken once, their activity each frame.
  const std::vector<cctvDetector*> cameras = world.find_all<cctvDetector>();
  std::size_t i = 0;
  for (const cctvDetector* camera : cameras) {
    if (i == kReplayMaxCameras) break;
    if (recording_.camera_volumes.size() == i) {
      recording_.camera_volumes.push_back(trigger_box(camera->object(), true).value_or(WatchVolume{}));
    }
    // Cameras 0 and 2 watching give binary 101, which is 5. The 16 bits of the mask match
    // kReplayMaxCameras, so raising that limit needs a wider type.
    if (camera->is_active_and_enabled()) r.cameras_watching |= static_cast<std::uint16_t>(1u << i);
    ++i;
  }
  std::vector<FrameRecord>& ring = recording_.ring;
  if (ring.size() < kReplayRingFrames) {
    ring.push_back(r);
  } else {
    // Once full, the oldest record is overwritten and the start moves on: the first record past
    // 1800 lands at index 0 and ring_start becomes 1.
    ring[recording_.ring_start] = r;
    recording_.ring_start = (recording_.ring_start + 1) % ring.size();
  }
}

void CatchRecorder::watch_for_catch(World& world) {
  std::optional<CatchCause> cause;
  std::size_t i = 0;
  for (const Searching_forPlayer* s : world.find_all<Searching_forPlayer>()) {
    if (i == kReplayMaxOwners) break;
    // Only the change to Spotted counts as a catch; an owner who stays Spotted for many frames
    // would otherwise move the catch to the latest of them.
    if (s->Spotted && !spotted_[i]) cause = CatchCause::owner;
    spotted_[i++] = s->Spotted;
  }
  if (const TimeManager* timer = TimeManager::instance.get()) {
    const bool detector = timer->loss_reason == LossReason::dog || timer->loss_reason == LossReason::camera;
    const bool chance_used_now = timer->chanceGiven && !chance_given_;
    const bool play_ended_now = game_started_ && !GameManager::gameStart;
    // A dog or camera loss is dated by the frame in which the chance is used or play ends, not by
    // loss_reason alone, which may stay set. An owner's catch in the same frame takes precedence.
    if (detector && (chance_used_now || play_ended_now) && !cause) cause = CatchCause::detector;
    chance_given_ = timer->chanceGiven;
  }
  // Updated after the test above and on every frame, with or without a timer, so the next frame
  // can see play going from on to off.
  game_started_ = GameManager::gameStart;
  if (!cause) return;
  CatchMoment moment{recording_.frames, game_seconds_, *cause, glm::vec3(0.0f)};
  if (const Object* player = find_player(world)) {
    moment.where = player->transform().position();
  } else if (player_) {
    // The player may already be switched off in the frame of the catch, so his position at the
    // previous frame end stands in. If he is gone altogether, the position stays at the origin.
    moment.where = player_position_;
  }
  // A later catch in the same load replaces the earlier one.
  recording_.last_catch = moment;
}

void CatchRecorder::remember_player(World& world) {
  Object* player = find_player(world);
  player_ = player;
  // The stored pose is left stale here, which does no harm: with player_ empty, the next player
  // found counts as unknown and is journalled whole.
  if (!player) return;
  player_position_ = player->transform().position();
  player_body_ = player->transform().local_rotation;
  const Object* head = player->find_descendant(kMainCameraName);
  player_head_ = head ? head->transform().local_rotation : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace hb
