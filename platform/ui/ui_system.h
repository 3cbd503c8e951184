// The user-interface service: the screen size, the element tree in draw order and the route a
// touch takes. A touch goes to the topmost element that takes touches: canvases in sort order,
// then tree order inside a canvas (children above their parent, later siblings above earlier
// ones). Images and labels take touches when raycast_target is set; buttons, input fields and
// pointer receivers (the joystick) always do. The element hit, or the nearest ancestor that
// handles touches, gets it: a button clicks when the finger lifts over it again, unless it is
// not interactable, in which case the touch just stops there. Headless runs keep a 1920x1080
// screen unless told otherwise. May touch: the world's objects, read-only except for the
// handlers it calls.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_types.h"
#include "platform/core/world.h"

namespace hb::ui {

inline const glm::vec2 kDefaultScreenSize{1920.0f, 1080.0f};

// A component that follows a finger from down to up (the on-screen joystick). It must also
// derive from Component; the UI system finds it on the object a touch hits.
class PointerReceiver {
 public:
  virtual ~PointerReceiver() = default;
  virtual void pointer_down(glm::vec2 point, const ScreenRect& rect) = 0;
  virtual void pointer_drag(glm::vec2 point, const ScreenRect& rect) = 0;
  virtual void pointer_up() = 0;
};

// One element as the renderer draws it, back to front.
struct UiElement {
  Object* object = nullptr;
  ScreenRect rect;
  float scale = 1.0f;  // pixels per reference unit
};

class UiSystem : public Service {
 public:
  explicit UiSystem(World& world) : world_(world) {}

  glm::vec2 screen_size() const { return screen_size_; }
  void set_screen_size(glm::vec2 size);

  // Every active object under an enabled canvas, back to front.
  std::vector<UiElement> elements() const;
  // The topmost element that takes touches at this point, or nullptr.
  Object* hit_test(glm::vec2 screen_point) const;

  // A tap: down and up at one point. Returns whether a button clicked.
  bool press(glm::vec2 screen_point);
  // A tap at the centre of an object's rect, so that whatever covers it takes the tap as a
  // finger would (the scenario runner presses buttons by path this way).
  bool press_object(const Object& object);

  // Fingers, each with its own id, so the joystick can be held while a button is pressed.
  void pointer_down(glm::vec2 screen_point, int pointer = 0);
  void pointer_move(glm::vec2 screen_point, int pointer = 0);
  // Returns whether a button clicked.
  bool pointer_up(glm::vec2 screen_point, int pointer = 0);
  // Whether any finger (or the mouse button) is down on the UI now.
  bool any_pointer_down() const { return !pointers_.empty(); }

  // The input field a tap selected; typing goes there until the edit ends.
  InputField* focused_field() const { return focused_.get(); }
  void type_text(std::string_view typed);
  void erase_last();
  // The player submits: the focused field ends its edit.
  void submit();

  void scene_changed(World& world) override;

 private:
  struct Pointer {
    int id = 0;
    Ref<Button> button;
    Ref<Component> receiver;
    Ref<InputField> field;
  };
  Pointer* find_pointer(int id);
  void cancel_pointer(Pointer& pointer);
  void focus(InputField* field);

  World& world_;
  glm::vec2 screen_size_ = kDefaultScreenSize;
  std::vector<Pointer> pointers_;
  Ref<InputField> focused_;
};

// Adds the UI service to a world once and returns it.
UiSystem& install_ui(World& world);
// The screen size the world's UI lays out for (the default when it has no UI service).
glm::vec2 screen_size_of(const World& world);

}  // namespace hb::ui
