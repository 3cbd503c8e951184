// The compass-and-marker overlay. Its canvas is one object of a fixed name in every scene
// that has one (kMarkerCanvasName), which the HUD and the result screens switch on and off.
// A Marker on a world object owns an on-screen indicator under that canvas (a picture whose
// first child holds a Text label, where a valuable writes its price) and, when the overlay has
// a compass bar, an icon on the bar. Each frame the overlay, on the canvas object, projects
// every enabled marker through the main camera and places its indicator over the object;
// a marker that is disabled, behind the camera or off the screen shows nothing (a marker may
// instead stay pinned to the screen edge). A marker may also hide while a solid thing stands
// between the camera and its point (a price label behind a wall); its compass icon still
// shows the way. An indicator whose picture or label would lie over a button, the joystick or
// a label's text on another canvas, or the compass strip and its icons, hides until it is clear
// of them, so no price ever reads over a control, garbles the HUD's own words or the compass. Two indicators whose labels would collide
// stack: the farther one goes up above the nearer, so both prices read.
// May touch: the overlay canvas's objects; ray casts through the physics.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/camera.h"
#include "platform/ui/sprite.h"

namespace hb {

inline constexpr std::string_view kMarkerCanvasName = "CompassMarkerCanvas";

// A camera looking along its +Z with +Y up: enough to put markers over objects.
struct PinholeCamera {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float vertical_fov_degrees = 60.0f;
};

// Where a world point shows on a screen of this size (pixels, origin top-left, y down); it
// may fall outside the screen. Nothing when the point is behind the camera.
std::optional<glm::vec2> project_to_screen(const PinholeCamera& camera, glm::vec3 world_point, glm::vec2 screen_size);
// Turn from the camera's heading to the point in degrees, -180..180, positive to the right.
float bearing_degrees(const PinholeCamera& camera, glm::vec3 world_point);

// Whether a solid collider stands between from and to, by the rule of
// Marker::hidden_behind_walls; `own` (and its children) never block. False without physics.
bool view_blocked(const World& world, glm::vec3 from, glm::vec3 to, const Object* own);

// The overlay's canvas object, active or not (the HUD keeps it switched off at times).
Object* find_marker_canvas(const World& world);

class Marker : public Component {
 public:
  // The scene may give its own indicator (under the overlay canvas); otherwise one is made.
  Ref<Object> indicator;
  std::shared_ptr<const ui::Sprite> icon;  // for the indicator and compass icon made here
  Color color;
  glm::vec3 offset{0.0f, 0.5f, 0.0f};  // from the object's position to the marked point
  bool clamp_to_edges = false;  // true keeps a level target visible at the screen's edge
  bool show_on_compass = true;
  // Hidden while a solid collider stands between the camera and the marked point. Trigger
  // volumes, see-through things (glass, tinted panes) and the marked object itself hide
  // nothing.
  bool hidden_behind_walls = false;

  // The on-screen indicator, made under the overlay canvas on first use; nullptr when the
  // scene has no overlay canvas.
  Object* on_screen_indicator();
  // The icon on the compass bar, or nullptr when there is no bar or the marker keeps off it.
  Object* compass_icon();
  glm::vec3 marked_point() const { return transform().position() + offset; }
  // Whether a solid thing stands between eye and the marked point. The answer is kept for a
  // quarter of a second while neither end moved and nothing still in the world changed: a
  // still view over forty price labels would otherwise cast forty rays a frame for the same
  // answer; only someone walking across a label hides it a moment late.
  bool sight_blocked_from(glm::vec3 eye);

  void on_disable() override;

 private:
  struct SightCheck {
    glm::vec3 eye{0.0f};
    glm::vec3 point{0.0f};
    double at = -1.0;
    std::uint64_t world_changes = 0;
    bool blocked = false;
  };
  SightCheck last_sight_;
  Ref<Object> made_indicator_;
  Ref<Object> made_icon_;
};

class CompassMarkerOverlay : public Component {
 public:
  std::string camera_name{kMainCameraName};
  float field_of_view = 60.0f;  // vertical, degrees
  Ref<Object> compass_bar;      // a strip under the canvas; none shows no compass
  float compass_range = 180.0f;  // degrees the bar spans, centred on the heading
  float edge_margin = 48.0f;    // reference units kept from the edge by pinned markers

  // The main camera as the overlay sees it, when the scene has one.
  std::optional<PinholeCamera> camera() const;

  void update() override;

 private:
  // What every marker of one frame shares: the screen, the scale, the parents' rectangles.
  struct FrameLayout;
  void place_indicator(Marker& marker, const std::optional<PinholeCamera>& camera, FrameLayout& layout);
  void place_compass_icon(Marker& marker, const std::optional<PinholeCamera>& camera, FrameLayout& layout);
  // Lifts the farther of two indicators whose labels would be drawn over each other.
  void stack_colliding_labels(FrameLayout& layout);
  // Whether a placed indicator's picture or label would lie over a HUD control or HUD text.
  bool over_the_hud(const Object& indicator, FrameLayout& layout) const;
  // The camera object found last; looked up again by name only once it is gone, switched off
  // or renamed (a search by name walks the whole scene, and this runs every frame).
  mutable Ref<Object> camera_seen_;
};

}  // namespace hb
