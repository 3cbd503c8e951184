#include "platform/packages/markers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/shown.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "platform/core/world.h"

namespace hb {
namespace {

constexpr float kNearPlane = 0.01f;
constexpr glm::vec2 kIndicatorSize{64.0f, 64.0f};
constexpr glm::vec2 kLabelSize{240.0f, 40.0f};
constexpr glm::vec2 kCompassIconSize{40.0f, 40.0f};

ui::UiRect& rect_of(Object& object) {
  if (auto* rect = object.get_component<ui::UiRect>()) return *rect;
  return object.add_component<ui::UiRect>();
}

// Layout that stays the same while the overlay places its markers in one update: the markers'
// elements usually share a parent, and laying a parent out walks every level above it.
struct ParentPlacement {
  const Object* parent = nullptr;
  ui::ScreenRect rect;
  float scale = 1.0f;
};

// Puts an element's pivot at a screen point, whatever its parent's layout.
void place_at(Object& element, glm::vec2 screen_point, std::vector<ParentPlacement>& known) {
  // An element with a canvas of its own scales by that one, not as its siblings do.
  const bool own_canvas = element.get_component<ui::Canvas>() != nullptr;
  const auto same_parent = [&](const ParentPlacement& p) { return p.parent == element.parent(); };
  const auto found = own_canvas ? known.end() : std::find_if(known.begin(), known.end(), same_parent);
  ParentPlacement placement;
  if (found != known.end()) {
    placement = *found;
  } else {
    placement = {element.parent(),
                 element.parent() ? ui::screen_rect(*element.parent())
                                  : ui::Canvas::screen_rect(ui::screen_size_of(element.world())),
                 ui::ui_scale(element)};
    if (!own_canvas) known.push_back(placement);
  }
  ui::UiRect& rect = rect_of(element);
  rect.anchor_min = rect.anchor_max = glm::vec2{0.0f};
  rect.set_anchored_position((screen_point - placement.rect.min) / placement.scale);
}

Object& make_picture(World& world, std::string name, Object& parent, const Marker& marker, glm::vec2 size) {
  Object& picture = world.create_object(std::move(name), &parent);
  picture.set_active(false);  // the overlay shows it once it has a place
  ui::UiRect& rect = picture.add_component<ui::UiRect>();
  rect.offset_min = -size * 0.5f;
  rect.offset_max = size * 0.5f;
  auto& image = picture.add_component<ui::Image>();
  image.sprite = marker.icon;
  image.color = marker.color;
  image.raycast_target = false;  // markers must never take a touch meant for the game
  return picture;
}

bool on_screen(glm::vec2 p, glm::vec2 screen) { return p.x >= 0 && p.y >= 0 && p.x < screen.x && p.y < screen.y; }

bool within(const Object* object, const Object* root) {
  for (; object; object = object->parent()) {
    if (object == root) return true;
  }
  return false;
}

// What a look passes through: a volume, a pane one sees through, the marked thing itself.
bool passes_through(const RayHit& hit, const Object* own) {
  if (hit.collider && hit.collider->is_trigger) return true;
  if (within(hit.object, own)) return true;
  const auto* look = hit.object ? hit.object->get_component<MeshRenderer>() : nullptr;
  return look && look->enabled() && (look->glass || look->color.a < 1.0f);
}

// Enough for a label behind a window, a volume and a pane; a look through more counts as
// blocked rather than costing more rays.
constexpr int kMaxPassThroughs = 8;
constexpr float kStepPast = 0.01f;

// Something a finger presses: a button or what follows a finger (the joystick).
bool is_control(const Object& object) {
  for (const auto& c : object.components()) {
    if (!c->enabled()) continue;
    if (dynamic_cast<const ui::Button*>(c.get()) || dynamic_cast<const ui::PointerReceiver*>(c.get())) return true;
  }
  return false;
}

// The part of a label's rect its glyphs cover. A price label's rect is far wider than "120";
// judged by the whole rect, a label would hide beside a button it does not touch. Glyphs of
// the game's font are at most about 0.65 of the size wide (digits 0.64), a line one size tall.
ui::ScreenRect ink_of(const ui::Text& text, const ui::ScreenRect& rect, float scale) {
  constexpr float kGlyphWidth = 0.65f;
  std::size_t widest = 0, line = 0, lines = 1;
  for (unsigned char ch : text.text) {
    if (ch == '\n') {
      ++lines;
      line = 0;
    } else if ((ch & 0xC0) != 0x80) {  // a UTF-8 lead byte starts a glyph
      widest = std::max(widest, ++line);
    }
  }
  const glm::vec2 em{static_cast<float>(text.font_size) * scale};
  const glm::vec2 ink = glm::min(rect.size(), glm::vec2{static_cast<float>(widest) * kGlyphWidth, static_cast<float>(lines)} * em);
  const glm::vec2 at = rect.min + (rect.size() - ink) * ui::alignment_fraction(text.alignment);
  return {at, at + ink};
}

// One thing an indicator draws: its picture or a label's glyphs.
struct DrawnPart {
  ui::ScreenRect rect;
  bool words = false;
};

// Adds what an indicator draws (its picture and its labels' glyphs) to `drawn`.
void drawn_parts(const Object& element, std::vector<DrawnPart>& drawn) {
  const ui::ScreenRect rect = ui::screen_rect(element);
  if (const auto* image = element.get_component<ui::Image>(); image && image->enabled()) drawn.push_back({rect, false});
  if (const auto* text = element.get_component<ui::Text>(); text && text->enabled() && !text->text.empty()) {
    drawn.push_back({ink_of(*text, rect, ui::ui_scale(element)), true});
  }
  for (const Object* child : element.children()) {
    if (child->active_self() && !child->pending_destroy()) drawn_parts(*child, drawn);
  }
}

// Two pictures may overlap (two coins side by side still read as two); a label may not touch
// another indicator's label or picture, or "70" and "80" read as "7080".
bool garbled(const DrawnPart& a, const DrawnPart& b) { return (a.words || b.words) && a.rect.overlaps(b.rect); }

constexpr float kStackGap = 2.0f;  // pixels between a stacked indicator and the one below it

}  // namespace

struct CompassMarkerOverlay::FrameLayout {
  glm::vec2 screen{0.0f};
  std::optional<float> own_scale;             // the overlay's, for the edge margin
  std::optional<ui::ScreenRect> compass_strip;
  std::vector<ParentPlacement> parents;
  // What the HUD shows this frame outside the overlay's own canvas and a marker must keep
  // clear of: its buttons and joystick whole, the glyphs of its labels.
  std::optional<std::vector<ui::ScreenRect>> kept_clear;
  // The indicators given a place this frame, to be stacked where their labels would collide.
  struct Placed {
    Object* shown = nullptr;
    glm::vec2 where{0.0f};
    float distance = 0.0f;  // from the camera to the marked point
  };
  std::vector<Placed> placed;
};

std::optional<glm::vec2> project_to_screen(const PinholeCamera& camera, glm::vec3 world_point, glm::vec2 screen_size) {
  const glm::vec3 local = glm::inverse(camera.rotation) * (world_point - camera.position);
  if (local.z <= kNearPlane || screen_size.y <= 0) return std::nullopt;
  const float half_height = std::tan(glm::radians(camera.vertical_fov_degrees) * 0.5f) * local.z;
  const float half_width = half_height * (screen_size.x / screen_size.y);
  const glm::vec2 ndc{local.x / half_width, local.y / half_height};
  return glm::vec2{(ndc.x + 1.0f) * 0.5f * screen_size.x, (1.0f - ndc.y) * 0.5f * screen_size.y};
}

float bearing_degrees(const PinholeCamera& camera, glm::vec3 world_point) {
  const glm::vec3 forward = camera.rotation * glm::vec3{0.0f, 0.0f, 1.0f};
  const glm::vec2 heading{forward.x, forward.z};
  const glm::vec2 to_point{world_point.x - camera.position.x, world_point.z - camera.position.z};
  // The right of heading (x, z) is (z, -x) in this left-handed, y-up world.
  const float ahead = glm::dot(to_point, heading);
  const float aside = glm::dot(to_point, glm::vec2{heading.y, -heading.x});
  return glm::degrees(std::atan2(aside, ahead));
}

bool view_blocked(const World& world, glm::vec3 from, glm::vec3 to, const Object* own) {
  auto* physics = world.service<Physics>();
  const float length = glm::length(to - from);
  if (!physics || length <= kStepPast) return false;
  const glm::vec3 direction = (to - from) / length;
  float travelled = 0.0f;
  for (int i = 0; i <= kMaxPassThroughs; ++i) {
    const std::optional<RayHit> hit = physics->raycast(from + direction * travelled, direction, length - travelled);
    if (!hit) return false;
    if (!passes_through(*hit, own)) return true;
    travelled += hit->distance + kStepPast;
    if (travelled >= length) return false;
  }
  return true;
}

Object* find_marker_canvas(const World& world) {
  if (Object* active = world.find_object(kMarkerCanvasName)) return active;
  for (Object* root : world.roots()) {
    if (root->name() == kMarkerCanvasName && !root->pending_destroy()) return root;
  }
  return nullptr;
}

// ---------------------------------------------------------------- Marker

Object* Marker::on_screen_indicator() {
  if (Object* given = indicator.get()) return given;
  if (Object* made = made_indicator_.get()) return made;
  Object* canvas = find_marker_canvas(world());
  if (!canvas) return nullptr;
  Object& made = make_picture(world(), object().name() + " Indicator", *canvas, *this, kIndicatorSize);
  Object& label = world().create_object("Label", &made);
  ui::UiRect& rect = label.add_component<ui::UiRect>();
  // Above the picture, centred on it.
  rect.anchor_min = rect.anchor_max = glm::vec2{0.5f, 0.0f};
  rect.pivot = {0.5f, 1.0f};
  rect.offset_min = {-kLabelSize.x * 0.5f, -kLabelSize.y};
  rect.offset_max = {kLabelSize.x * 0.5f, 0.0f};
  auto& text = label.add_component<ui::Text>();
  text.color = {1.0f, 1.0f, 1.0f, 1.0f};
  text.font_size = 28;
  made_indicator_ = &made;
  return &made;
}

Object* Marker::compass_icon() {
  if (!show_on_compass) return nullptr;
  if (Object* made = made_icon_.get()) return made;
  Object* canvas = find_marker_canvas(world());
  auto* overlay = canvas ? canvas->get_component<CompassMarkerOverlay>() : nullptr;
  Object* bar = overlay ? overlay->compass_bar.get() : nullptr;
  if (!bar) return nullptr;
  made_icon_ = &make_picture(world(), object().name() + " Compass Icon", *bar, *this, kCompassIconSize);
  return made_icon_.get();
}

bool Marker::sight_blocked_from(glm::vec3 eye) {
  constexpr double kSightKeptFor = 0.25;  // seconds of real time
  constexpr float kSightMoved = 0.02f;    // metres either end may move before a new check
  auto* physics = world().service<Physics>();
  if (!physics) return false;
  const glm::vec3 point = marked_point();
  const double now = world().time().real_time;
  const std::uint64_t changes = physics->still_changes();
  const SightCheck& last = last_sight_;
  if (last.at >= 0 && now - last.at < kSightKeptFor && last.world_changes == changes &&
      glm::distance(eye, last.eye) < kSightMoved && glm::distance(point, last.point) < kSightMoved) {
    return last.blocked;
  }
  last_sight_ = SightCheck{eye, point, now, changes, view_blocked(world(), eye, point, &object())};
  return last_sight_.blocked;
}

void Marker::on_disable() {
  last_sight_.at = -1.0;
  Object* shown = indicator ? indicator.get() : made_indicator_.get();
  if (object().pending_destroy()) {
    // What this marker made goes with it; a scene's own indicator is the scene's.
    if (Object* made = made_indicator_.get()) world().destroy(*made);
    if (Object* made = made_icon_.get()) world().destroy(*made);
    return;
  }
  set_shown(shown, false);
  set_shown(made_icon_.get(), false);
}

// ---------------------------------------------------------------- overlay

std::optional<PinholeCamera> CompassMarkerOverlay::camera() const {
  const Object* camera_object = camera_seen_.get();
  if (!camera_object || !camera_object->active_in_hierarchy() || camera_object->pending_destroy() ||
      camera_object->name() != camera_name) {
    camera_seen_ = world().find_object(camera_name);
    camera_object = camera_seen_.get();
  }
  if (!camera_object) return std::nullopt;
  return PinholeCamera{camera_object->transform().position(), camera_object->transform().rotation(), field_of_view};
}

void CompassMarkerOverlay::update() {
  const std::optional<PinholeCamera> view = camera();
  FrameLayout layout;
  layout.screen = ui::screen_size_of(world());
  for (Marker* marker : world().find_all<Marker>()) {
    if (!marker->enabled()) continue;
    place_indicator(*marker, view, layout);
    place_compass_icon(*marker, view, layout);
  }
  stack_colliding_labels(layout);
  // A price over a button reads as the button's own text and hides what the button says, and
  // over the HUD's own price of the thing in view it garbles both; the indicator gives way
  // until the view turns it clear again.
  for (const FrameLayout::Placed& placed : layout.placed) set_shown(placed.shown, !over_the_hud(*placed.shown, layout));
}

// The nearer thing keeps its place: it is the one the player is about to reach. Each farther
// indicator whose label would collide with one already settled goes up just clear of it, so
// a row of valuables seen end on reads as a column of prices.
void CompassMarkerOverlay::stack_colliding_labels(FrameLayout& layout) {
  std::stable_sort(layout.placed.begin(), layout.placed.end(),
                   [](const FrameLayout::Placed& a, const FrameLayout::Placed& b) { return a.distance < b.distance; });
  std::vector<DrawnPart> settled;
  for (FrameLayout::Placed& placed : layout.placed) {
    std::vector<DrawnPart> parts;
    drawn_parts(*placed.shown, parts);
    float lift = 0.0f;
    // Each round clears one collision and only ever lifts, so it ends within one round a part.
    for (std::size_t round = 0; round <= settled.size(); ++round) {
      bool clear = true;
      for (const DrawnPart& part : parts) {
        for (const DrawnPart& other : settled) {
          DrawnPart lifted = part;
          lifted.rect.min.y -= lift;
          lifted.rect.max.y -= lift;
          if (!garbled(lifted, other)) continue;
          lift = part.rect.max.y - other.rect.min.y + kStackGap;
          clear = false;
        }
      }
      if (clear) break;
    }
    if (lift > 0.0f) {
      placed.where.y -= lift;
      place_at(*placed.shown, placed.where, layout.parents);
    }
    for (DrawnPart part : parts) {
      part.rect.min.y -= lift;
      part.rect.max.y -= lift;
      settled.push_back(part);
    }
  }
}

void CompassMarkerOverlay::place_indicator(Marker& marker, const std::optional<PinholeCamera>& view,
                                           FrameLayout& layout) {
  Object* shown = marker.on_screen_indicator();
  if (!shown) return;
  const glm::vec2 screen = layout.screen;
  const std::optional<glm::vec2> point = view ? project_to_screen(*view, marker.marked_point(), screen) : std::nullopt;
  if (!point || (!on_screen(*point, screen) && !marker.clamp_to_edges) ||
      (marker.hidden_behind_walls && marker.sight_blocked_from(view->position))) {
    set_shown(shown, false);
    return;
  }
  glm::vec2 where = *point;
  if (!on_screen(where, screen)) {
    if (!layout.own_scale) layout.own_scale = ui::ui_scale(object());
    const glm::vec2 margin{edge_margin * *layout.own_scale};
    where = glm::clamp(where, margin, glm::max(margin, screen - margin));
  }
  place_at(*shown, where, layout.parents);
  layout.placed.push_back({shown, where, glm::distance(view->position, marker.marked_point())});
}

bool CompassMarkerOverlay::over_the_hud(const Object& indicator, FrameLayout& layout) const {
  if (!layout.kept_clear) {
    layout.kept_clear.emplace();
    if (const auto* ui = world().service<ui::UiSystem>()) {
      for (const ui::UiElement& e : ui->elements()) {
        if (within(e.object, &object())) continue;
        if (is_control(*e.object)) {
          layout.kept_clear->push_back(e.rect);
        } else if (const auto* text = e.object->get_component<ui::Text>();
                   text && text->enabled() && !text->text.empty()) {
          layout.kept_clear->push_back(ink_of(*text, e.rect, e.scale));
        }
      }
    }
    // The compass strip is the overlay's own, but a price over it hides the icons that show
    // the way, and an icon read through a coin is no icon: indicators give way to it too.
    if (const Object* bar = compass_bar.get(); bar && bar->active_in_hierarchy()) {
      layout.kept_clear->push_back(ui::screen_rect(*bar));
      for (const Object* icon : bar->children()) {
        if (icon->active_self() && !icon->pending_destroy()) layout.kept_clear->push_back(ui::screen_rect(*icon));
      }
    }
  }
  if (layout.kept_clear->empty()) return false;
  std::vector<DrawnPart> drawn;
  drawn_parts(indicator, drawn);
  for (const DrawnPart& part : drawn) {
    for (const ui::ScreenRect& shape : *layout.kept_clear) {
      if (part.rect.overlaps(shape)) return true;
    }
  }
  return false;
}

void CompassMarkerOverlay::place_compass_icon(Marker& marker, const std::optional<PinholeCamera>& view,
                                              FrameLayout& layout) {
  Object* icon = marker.compass_icon();
  Object* bar = compass_bar.get();
  if (!icon || !bar) return;
  const float bearing = view ? bearing_degrees(*view, marker.marked_point()) : 0.0f;
  const float half_range = compass_range * 0.5f;
  if (!view || half_range <= 0 || std::abs(bearing) > half_range) {
    set_shown(icon, false);
    return;
  }
  if (!layout.compass_strip) layout.compass_strip = ui::screen_rect(*bar);
  const ui::ScreenRect strip = *layout.compass_strip;
  const float x = strip.center().x + bearing / half_range * strip.size().x * 0.5f;
  place_at(*icon, {x, strip.center().y}, layout.parents);
  set_shown(icon, true);
}

}  // namespace hb
