// The replay view: takes the recorder's last 15 seconds when asked, builds its marks and a
// camera above the house, moves the marks with the records in real time (the game stands
// still behind a result panel), and puts everything back on BACK.
#include "house/replay/catch_replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <glm/gtc/quaternion.hpp>

#include "house/opponents/dog.h"
#include "house/opponents/searching_for_player.h"
#include "house/replay/catch_recorder.h"
#include "platform/core/shown.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_rect.h"
#include "state/object_names.h"

namespace hb {

namespace {

// Plays recorded frames back as flat marks seen from above. Show_replay copies the recording,
// hides the panel, canvases and meshes in the way, builds the marks and the camera, then hands
// over to Restart_replay. From there update advances playback_seconds and passes one record at a
// time to show_frame, which also refreshes trails and labels. Marks are made once per showing and
// afterwards only moved, recoloured or hidden. An empty recording is refused at the start because
// the later steps call front() and back() on frames_ unchecked. What gets switched off is noted in
// lists, and restore works from those lists.
constexpr float kHoldAtEnd = 2.0f;  // real seconds the last frame stays before it plays again
constexpr float kCutAboveFeet = 2.3f;  // what stands higher than this over the player's floor steps aside
constexpr float kMarkAboveFeet = 2.0f;  // marks float here: above the furniture, under the cut
constexpr float kFieldOfView = 60.0f;
constexpr float kScreenAspect = 16.0f / 9.0f;
constexpr double kTrailStep = 0.5;  // game seconds between two dots of a trail

const Color kPlayerColor{0.2f, 0.75f, 1.0f, 1.0f};
const Color kOwnerColor{0.95f, 0.25f, 0.2f, 1.0f};
const Color kReachColor{1.0f, 0.85f, 0.2f, 0.08f};
const Color kAlertReachColor{1.0f, 0.6f, 0.1f, 0.13f};
const Color kCalmRayColor{1.0f, 0.95f, 0.6f, 0.55f};
const Color kLookingRayColor{1.0f, 0.75f, 0.1f, 1.0f};
const Color kSpottedRayColor{1.0f, 0.1f, 0.1f, 1.0f};
const Color kDogColor{0.85f, 0.55f, 0.2f, 1.0f};
const Color kDogReachColor{1.0f, 0.6f, 0.1f, 0.3f};
const Color kCameraOnColor{1.0f, 0.15f, 0.3f, 0.3f};
const Color kCameraOffColor{0.6f, 0.6f, 0.6f, 0.15f};
const Color kCatchColor{1.0f, 0.05f, 0.05f, 0.55f};
const Color kPlayerTrailColor{0.2f, 0.75f, 1.0f, 0.6f};
const Color kOwnerTrailColor{0.95f, 0.25f, 0.2f, 0.6f};

glm::quat yaw_rotation(float yaw) { return glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)); }

void set_look(const Ref<Object>& object, glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
  if (!object) return;
  Transform& t = object->transform();
  t.local_position = position;
  t.local_rotation = rotation;
  t.local_scale = scale;
}

// Calls set_active only when the state really changes, so show_frame can repeat the same answer
// for a mark on every frame.
void show(const Ref<Object>& object, bool shown) {
  if (object && object->active_self() != shown) object->set_active(shown);
}

}  // namespace

// ---------------------------------------------------------------- operations

void CatchReplay::Show_replay() {
  const auto* recorder = world().service<CatchRecorder>();
  // A second call during playback would note the already hidden panel and canvases as their normal
  // state, and restore would then leave them off.
  if (!recorder || playing) return;
  const CatchRecording& recording = recorder->recording();
  frames_ = recording.frames_in_order();
  // A house lost before its first frame of play has nothing to show; the panel stays.
  if (frames_.empty()) return;
  dog_volumes_ = recording.dog_volumes;
  camera_volumes_ = recording.camera_volumes;
  catch_ = recording.last_catch;
  // A catch older than the oldest record has no place on the time bar: its anchor would come out
  // below 0. It is dropped, and the catch mark, tick and label stay hidden.
  if (catch_ && catch_->time < frames_.front().time) catch_.reset();

  hidden_was_active_.clear();
  for (const Ref<Object>& o : hidden_during) {
    // A null entry still pushes false, which keeps this list index for index with hidden_during;
    // restore pairs the two by position.
    hidden_was_active_.push_back(o && o->active_self());
    show(o, false);
  }
  canvases_switched_off_.clear();
  for (const Ref<ui::Canvas>& c : covered_canvases) {
    // Canvases that are already off are not listed, so restore cannot switch on a screen that was
    // off before the replay.
    if (!c || !c->enabled()) continue;
    c->set_enabled(false);
    canvases_switched_off_.push_back(c);
  }
  const FrameRecord& last = frames_.back();
  // Positions are taken as 1 unit above the floor. With y = 1.0 the feet are at 0, the marks float
  // at 2.0 and meshes above 2.3 are cut. The place of the catch decides the storey; without a
  // catch the player's last position does.
  const float feet = (catch_ ? catch_->where.y : last.player.position.y) - 1.0f;
  mark_height_ = feet + kMarkAboveFeet;
  // Runs before build_marks so that the search for renderers cannot find the marks themselves.
  // place_camera in turn needs the ReplayCamera object that build_marks creates.
  hide_what_covers_the_floor(feet + kCutAboveFeet);
  build_marks();
  place_camera();
  show(view_panel, true);
  // Must be set before the next call, since Restart_replay returns at once when nothing is
  // playing.
  playing = true;
  Restart_replay();
}

void CatchReplay::Restart_replay() {
  if (!playing) return;
  playback_seconds = 0.0f;
  hold_at_end_ = 0.0f;
  show_frame(frames_.front());
}

void CatchReplay::Hide_replay() {
  if (!playing) return;
  playing = false;
  restore();
}

void CatchReplay::restore() {
  if (marks_root_) world().destroy(*marks_root_);
  marks_root_ = nullptr;
  for (const Ref<MeshRenderer>& r : switched_off_) {
    // The references are tested again because a renderer may have gone since it was switched off.
    if (r) r->set_enabled(true);
  }
  switched_off_.clear();
  show(view_panel, false);
  for (const Ref<ui::Canvas>& c : canvases_switched_off_) {
    if (c) c->set_enabled(true);
  }
  canvases_switched_off_.clear();
  // Bounded by both lists, in case hidden_during changed its length after Show_replay filled the
  // other one.
  for (std::size_t i = 0; i < hidden_during.size() && i < hidden_was_active_.size(); ++i) {
    show(hidden_during[i], hidden_was_active_[i]);
  }
}

// ---------------------------------------------------------------- each frame

void CatchReplay::update() {
  if (!playing) return;
  const float span = static_cast<float>(frames_.back().time - frames_.front().time);
  // Real time: the game's own clock stands still behind a result panel.
  const float dt = time().unscaled_delta_time;
  // The clamp below stores exactly span at the end, so this test is met on the following update
  // and the hold begins. A recording of a single record has span 0: it goes straight to the hold
  // and restarts after every 2 seconds.
  if (playback_seconds >= span) {
    hold_at_end_ += dt;
    if (hold_at_end_ >= kHoldAtEnd) Restart_replay();
    return;
  }
  playback_seconds = std::min(span, playback_seconds + dt);
  show_frame(record_at(playback_seconds));
}

// Finds the first record at or after the wanted time by binary search, which needs frames_ sorted
// by time. With records at 10.0 and 10.1, asking for 0.04 seconds gives the one at 10.1; there is
// no blending between records. Past the end it returns the last record.
const FrameRecord& CatchReplay::record_at(float seconds) const {
  const double wanted = frames_.front().time + seconds;
  const auto after = std::lower_bound(frames_.begin(), frames_.end(), wanted,
                                      [](const FrameRecord& r, double t) { return r.time < t; });
  return after == frames_.end() ? frames_.back() : *after;
}

// ---------------------------------------------------------------- the marks

CatchReplay::Mark CatchReplay::make_mark(const char* name, PrimitiveKind primitive, Color color) {
  Object& o = world().create_object(name, marks_root_.get());
  auto& look = o.add_component<MeshRenderer>();
  look.primitive = primitive;
  look.color = color;
  look.emissive = true;
  return {&o, &look};
}

void CatchReplay::build_marks() {
  marks_root_ = &world().create_object("ReplayMarks");
  player_ = make_mark("Player", PrimitiveKind::cylinder, kPlayerColor);
  player_nose_ = make_mark("PlayerFacing", PrimitiveKind::box, kPlayerColor);
  catch_mark_ = make_mark("Caught", PrimitiveKind::cylinder, kCatchColor);
  owners_.clear();
  owner_noses_.clear();
  owner_reach_.clear();
  owner_rays_.clear();
  // A full set of marks is made for kReplayMaxOwners whatever the recording holds; show_frame
  // hides those beyond a record's owner_count. The four lists must stay the same length because
  // they share one index.
  for (std::size_t i = 0; i < kReplayMaxOwners; ++i) {
    owner_reach_.push_back(make_mark("OwnerSearchRadius", PrimitiveKind::cylinder, kReachColor));
    owner_rays_.push_back(make_mark("OwnerSight", PrimitiveKind::box, kCalmRayColor));
    owners_.push_back(make_mark("Owner", PrimitiveKind::cylinder, kOwnerColor));
    owner_noses_.push_back(make_mark("OwnerFacing", PrimitiveKind::box, kOwnerColor));
  }
  dogs_.clear();
  dog_reach_.clear();
  // One dog mark per recorded volume: show_frame uses the same index for the dog's pose, its mark
  // and its volume.
  for (std::size_t i = 0; i < dog_volumes_.size(); ++i) {
    dog_reach_.push_back(make_mark("DogVolume", PrimitiveKind::box, kDogReachColor));
    dogs_.push_back(make_mark("Dog", PrimitiveKind::cylinder, kDogColor));
  }
  trail_records_.clear();
  player_trail_.clear();
  owner_trail_.clear();
  double next_dot = frames_.front().time;
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    // The first record always gets a dot, and each later dot is due half a second after the
    // previous one. With records at 10.0, 10.3 and 10.6, the dots fall on 10.0 and 10.6, and the
    // next is due at 11.1. The tiny allowance keeps rounding from skipping a record that lands
    // right on the due time.
    if (frames_[i].time + 1e-9 < next_dot) continue;
    trail_records_.push_back(i);
    player_trail_.push_back(make_mark("PlayerTrail", PrimitiveKind::cylinder, kPlayerTrailColor));
    owner_trail_.push_back(make_mark("OwnerTrail", PrimitiveKind::cylinder, kOwnerTrailColor));
    next_dot = frames_[i].time + kTrailStep;
  }
  cameras_.clear();
  for (const WatchVolume& v : camera_volumes_) {
    Mark m = make_mark("CameraVolume", PrimitiveKind::box, kCameraOnColor);
    // Camera volumes are placed once, at their own centre and rotation; later frames change only
    // their colour.
    set_look(m.object, {v.centre.x, mark_height_ - 0.05f, v.centre.z}, v.rotation, {v.size.x, 0.04f, v.size.z});
    cameras_.push_back(m);
  }
  Object& eye = world().create_object("ReplayCamera", marks_root_.get());
  auto& camera = eye.add_component<Camera>();
  camera.field_of_view = kFieldOfView;
  camera.main = false;
  camera.far_clip = 400.0f;
}

// Ceilings, roofs, upper storeys and the figures themselves step aside; the marks stand in.
void CatchReplay::hide_what_covers_the_floor(float cut_height) {
  switched_off_.clear();
  // Walks from the object up through its parents, so a mesh deep inside a figure counts as part of
  // it even when only the top object carries the tag or component.
  auto belongs_to_figure = [](const Object& o) {
    for (const Object* p = &o; p; p = p->parent()) {
      if (p->compare_tag(names::kPlayerTag) || p->compare_tag(names::kNeighbourTag) ||
          p->get_component<Dog>() || p->get_component<Searching_forPlayer>()) {
        return true;
      }
    }
    return false;
  };
  for (MeshRenderer* r : world().find_all<MeshRenderer>()) {
    // Renderers that are already off are left out of the list, otherwise restore would switch them
    // on.
    if (!r->enabled()) continue;
    const Object& o = r->object();
    // The height tested is the object's origin, not its bounds: a tall mesh whose origin lies at
    // floor level stays visible.
    if (o.transform().position().y > cut_height || belongs_to_figure(o)) {
      r->set_enabled(false);
      switched_off_.emplace_back(r);
    }
  }
}

// Straight down over everything the 15 seconds visited, north at the top of the screen.
void CatchReplay::place_camera() {
  // The bounds start inside out, so the first position taken sets both corners. If no figure was
  // recorded, the centre comes out as 0, half is hugely negative, and the minimum height of 8
  // applies.
  glm::vec2 low(1e9f), high(-1e9f);
  auto take = [&](glm::vec3 p) {
    low = glm::min(low, glm::vec2(p.x, p.z));
    high = glm::max(high, glm::vec2(p.x, p.z));
  };
  for (const FrameRecord& r : frames_) {
    if (r.player_present) take(r.player.position);
    for (std::size_t i = 0; i < r.owner_count; ++i) take(r.owners[i].pose.position);
    for (std::size_t i = 0; i < r.dog_count; ++i) take(r.dogs[i].position);
  }
  constexpr float kMargin = 4.0f;
  const glm::vec2 centre = (low + high) * 0.5f;
  const glm::vec2 half = (high - low) * 0.5f + glm::vec2(kMargin);
  const float tan_half = std::tan(glm::radians(kFieldOfView * 0.5f));
  // The bottom and top bars cover a fifth of the screen: frame the marks in what is left.
  const float height = std::max({half.y / (tan_half * 0.8f), half.x / (tan_half * kScreenAspect), 8.0f});
  Object* eye = marks_root_ ? marks_root_->find_child("ReplayCamera") : nullptr;
  if (!eye) return;
  eye->transform().local_position = {centre.x, mark_height_ + height, centre.y};
  eye->transform().local_rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
}

void CatchReplay::show_frame(const FrameRecord& r) {
  // Marks are stacked in thin layers around this height so that they do not share a plane when
  // seen from above: camera volumes at -0.05, search radius -0.03, catch -0.02, trails -0.01,
  // player 0, owner +0.04 and sight ray +0.08.
  const float h = mark_height_;
  show(player_.object, r.player_present);
  show(player_nose_.object, r.player_present);
  const glm::vec3 player(r.player.position.x, h, r.player.position.z);
  set_look(player_.object, player, {}, {0.7f, 0.06f, 0.7f});
  set_look(player_nose_.object, player + yaw_rotation(r.player.yaw) * glm::vec3(0.0f, 0.02f, 0.45f),
           yaw_rotation(r.player.yaw), {0.18f, 0.1f, 0.5f});

  for (std::size_t i = 0; i < owners_.size(); ++i) {
    const bool here = i < r.owner_count;
    for (Mark* m : {&owners_[i], &owner_noses_[i], &owner_reach_[i], &owner_rays_[i]}) show(m->object, here);
    if (!here) continue;
    const OwnerPose& o = r.owners[i];
    const glm::vec3 at(o.pose.position.x, h, o.pose.position.z);
    const glm::quat facing = yaw_rotation(o.pose.yaw);
    set_look(owners_[i].object, at + glm::vec3(0, 0.04f, 0), {}, {0.8f, 0.08f, 0.8f});
    set_look(owner_noses_[i].object, at + facing * glm::vec3(0.0f, 0.06f, 0.5f), facing, {0.2f, 0.1f, 0.55f});
    const bool alert = o.alert != OwnerAlert::patrol;
    if (owner_reach_[i].look) owner_reach_[i].look->color = alert ? kAlertReachColor : kReachColor;
    set_look(owner_reach_[i].object, at - glm::vec3(0, 0.03f, 0), {}, {o.found_radius * 2, 0.02f, o.found_radius * 2});
    // His sight: along his facing on patrol, at the player once he looks for him.
    glm::vec3 towards = facing * glm::vec3(0.0f, 0.0f, 1.0f);
    float length = o.found_radius;
    if (alert && r.player_present) {
      const glm::vec3 flat(player.x - at.x, 0.0f, player.z - at.z);
      // Normalizing a zero vector would give NaN, so an owner standing right on the player keeps
      // his facing as the direction of the ray.
      if (glm::length(flat) > 1e-3f) {
        towards = glm::normalize(flat);
        // The ray ends at the player when he is inside the radius: with radius 3 and the player 2
        // away it is 2 long, otherwise 3.
        length = std::min(length, glm::length(flat));
      }
    }
    Color ray = kCalmRayColor;
    if (o.alert == OwnerAlert::near || o.alert == OwnerAlert::turning) ray = kLookingRayColor;
    if (o.alert == OwnerAlert::spotted) ray = kSpottedRayColor;
    if (owner_rays_[i].look) owner_rays_[i].look->color = ray;
    // Yaw 0 looks along +z, hence x before z in atan2: a direction of +x gives a yaw of 90
    // degrees.
    const glm::quat along = yaw_rotation(std::atan2(towards.x, towards.z));
    // The box is placed by its middle, so it moves out by half its length to start at the owner.
    // The minimum of 0.01 keeps its scale above zero.
    set_look(owner_rays_[i].object, at + towards * (length * 0.5f) + glm::vec3(0, 0.08f, 0), along,
             {0.12f, 0.04f, std::max(length, 0.01f)});
  }

  for (std::size_t i = 0; i < dogs_.size(); ++i) {
    const bool here = i < r.dog_count;
    show(dogs_[i].object, here);
    show(dog_reach_[i].object, here);
    if (!here) continue;
    const glm::vec3 at(r.dogs[i].position.x, h, r.dogs[i].position.z);
    const glm::quat facing = yaw_rotation(r.dogs[i].yaw);
    set_look(dogs_[i].object, at + glm::vec3(0, 0.04f, 0), {}, {0.6f, 0.08f, 0.6f});
    const WatchVolume& v = dog_volumes_[i];
    // Unlike a camera's, a dog's volume centre is an offset from the dog, so it is turned by the
    // dog's yaw and added to its position.
    set_look(dog_reach_[i].object, at + facing * glm::vec3(v.centre.x, 0.0f, v.centre.z), facing,
             {v.size.x, 0.03f, v.size.z});
  }
  for (std::size_t i = 0; i < cameras_.size(); ++i) {
    // Bit i belongs to camera i: a value of 5 means that cameras 0 and 2 are watching.
    const bool watching = (r.cameras_watching >> i) & 1u;
    if (cameras_[i].look) cameras_[i].look->color = watching ? kCameraOnColor : kCameraOffColor;
  }

  const bool caught = catch_ && r.time >= catch_->time;
  show(catch_mark_.object, caught);
  if (caught) {
    set_look(catch_mark_.object, {catch_->where.x, h - 0.02f, catch_->where.z}, {}, {2.4f, 0.02f, 2.4f});
  }
  show_trails(r);
  show_labels(r);
}

void CatchReplay::show_trails(const FrameRecord& r) {
  for (std::size_t k = 0; k < trail_records_.size(); ++k) {
    const FrameRecord& then = frames_[trail_records_[k]];
    // Judged afresh for every dot on every frame, so a restart clears the trail without any reset.
    const bool passed = then.time <= r.time;
    show(player_trail_[k].object, passed && then.player_present);
    show(owner_trail_[k].object, passed && then.owner_count > 0);
    const glm::vec3 dot(0.18f, 0.02f, 0.18f);
    const glm::vec3 p = then.player.position;
    set_look(player_trail_[k].object, {p.x, mark_height_ - 0.01f, p.z}, {}, dot);
    const glm::vec3 o = then.owners[0].pose.position;
    set_look(owner_trail_[k].object, {o.x, mark_height_ - 0.01f, o.z}, {}, dot);
  }
}

void CatchReplay::show_labels(const FrameRecord& r) {
  const double start = frames_.front().time;
  // The lower limit avoids dividing by zero when the recording holds a single record.
  const double span = std::max(1e-6, frames_.back().time - start);
  if (progress_fill) progress_fill->set_fill_amount(static_cast<float>((r.time - start) / span));
  if (catch_tick) {
    ui::UiRect* rect = catch_tick->object().get_component<ui::UiRect>();
    const bool shown = catch_.has_value();
    show(Ref<Object>(&catch_tick->object()), shown);
    if (rect && shown) {
      // Both anchors get the same fraction: a catch 12 seconds into a 15 second recording puts the
      // tick at 0.8 of the bar.
      const float at = static_cast<float>((catch_->time - start) / span);
      rect->anchor_min.x = at;
      rect->anchor_max.x = at;
    }
  }
  if (clock_label) {
    char text[32];
    std::snprintf(text, sizeof text, "-%.1f s", frames_.back().time - r.time);
    clock_label->text = text;
  }
  if (caught_label) show(Ref<Object>(&caught_label->object()), catch_ && r.time >= catch_->time);
}

}  // namespace hb
