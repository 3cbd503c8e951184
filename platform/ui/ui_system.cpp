/*
 * Lays out the canvases and turns touches into clicks, drags and text edits. elements() lists what
 * is on the screen from back to front, hit_test searches that list from its end, and handler_for
 * climbs from the hit to whatever handles it. pointer_down records the handlers under a finger's
 * id, pointer_move feeds the receiver, and pointer_up removes the record and decides whether a
 * click or a focus follows. Typed text goes to the one focused field. Layout is computed afresh
 * for each query, so moved objects need no notice.
 */
#include "platform/ui/ui_system.h"

#include "platform/ui/ui_focus.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace hb::ui {
namespace {

// A tap through press() uses a finger of its own, so it never disturbs a held one.
constexpr int kTapPointer = -1;

PointerReceiver* receiver_of(Component& component) {
  return component.enabled() ? dynamic_cast<PointerReceiver*>(&component) : nullptr;
}

bool takes_touches(const Object& object) {
  for (const auto& c : object.components()) {
    if (!c->enabled()) continue;
    if (auto* image = dynamic_cast<const Image*>(c.get())) {
      if (image->raycast_target) return true;
    } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
      if (text->raycast_target) return true;
    } else if (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const InputField*>(c.get()) ||
               dynamic_cast<const PointerReceiver*>(c.get())) {
      return true;
    }
  }
  return false;
}

// What handles a touch on an object: the first enabled handler on it or on an ancestor.
struct Handler {
  // More than one of these may be set, since one object can carry several handlers; the touch then
  // goes to each of them.
  Button* button = nullptr;
  InputField* field = nullptr;
  Component* receiver = nullptr;
  bool found() const { return button || field || receiver; }
};

// The climb stops at the nearest object with a handler, even when that is a button that is not
// interactable, so such a button still keeps the touch from its ancestors.
Handler handler_for(Object* hit) {
  for (Object* o = hit; o; o = o->parent()) {
    Handler h;
    for (const auto& c : o->components()) {
      if (!c->enabled()) continue;
      if (auto* button = dynamic_cast<Button*>(c.get()); button && !h.button) h.button = button;
      if (auto* field = dynamic_cast<InputField*>(c.get()); field && !h.field) h.field = field;
      if (receiver_of(*c) && !h.receiver) h.receiver = c.get();
    }
    if (h.found()) return h;
  }
  return {};
}

void collect(Object& object, const ScreenRect& rect, float scale, std::vector<UiElement>& out) {
  // A parent goes in before its children, and siblings in their own order, which lets hit_test
  // treat later entries as lying on top.
  out.push_back({&object, rect, scale});
  for (Object* child : object.children()) {
    if (!child->active_in_hierarchy() || child->pending_destroy()) continue;
    collect(*child, place_in_parent(*child, rect, scale), scale, out);
  }
}

}  // namespace

void UiSystem::set_screen_size(glm::vec2 size) {
  // A minimised window reports 0x0; keep laying out for the last real size.
  if (size.x >= 1.0f && size.y >= 1.0f) screen_size_ = size;
}

std::vector<UiElement> UiSystem::elements() const {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : world_.find_all<Canvas>()) {
    // A canvas nested in another is already reached by the walk from its root; listing it here
    // would add its elements twice.
    if (canvas->enabled() && root_canvas(canvas->object()) == canvas) canvases.push_back(canvas);
  }
  // Canvases with equal sort_order keep the order find_all gave them, so the sort must stay
  // stable.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sort_order < b->sort_order; });
  std::vector<UiElement> out;
  for (Canvas* canvas : canvases) {
    collect(canvas->object(), Canvas::screen_rect(screen_size_), canvas->scale_factor(screen_size_), out);
  }
  return out;
}

Object* UiSystem::hit_test(glm::vec2 screen_point) const {
  const std::vector<UiElement> all = elements();
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (it->rect.contains(screen_point) && takes_touches(*it->object)) return it->object;
  }
  return nullptr;
}

bool UiSystem::press(glm::vec2 screen_point) {
  pointer_down(screen_point, kTapPointer);
  return pointer_up(screen_point, kTapPointer);
}

bool UiSystem::press_object(const Object& object) {
  if (!object.active_in_hierarchy()) return false;
  // The tap lands on whatever is topmost at the centre, so a panel over the object receives it
  // instead.
  return press(screen_rect(object).center());
}

UiSystem::Pointer* UiSystem::find_pointer(int id) {
  for (Pointer& p : pointers_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void UiSystem::cancel_pointer(Pointer& pointer) {
  if (Button* button = pointer.button.get()) button->set_held(false);
  if (Component* c = pointer.receiver.get()) {
    if (auto* receiver = dynamic_cast<PointerReceiver*>(c)) receiver->pointer_up();
  }
  // The id is copied into the lambda because `pointer` refers into the vector whose entries are
  // being shifted. Callers must not use that reference afterwards.
  std::erase_if(pointers_, [id = pointer.id](const Pointer& p) { return p.id == id; });
}

void UiSystem::focus(InputField* field) {
  if (focused_.get() == field) return;
  // Touching anywhere else ends the edit, as on a phone.
  if (InputField* previous = focused_.get()) previous->end_edit();
  focused_ = field;
  if (field) field->set_focused(true);
}

void UiSystem::pointer_down(glm::vec2 screen_point, int pointer) {
  // A second touch-down without a lift in between releases the old press first, which keeps one
  // entry per finger id.
  if (Pointer* stale = find_pointer(pointer)) cancel_pointer(*stale);
  Object* hit = hit_test(screen_point);
  const Handler h = handler_for(hit);
  // Ends the edit at touch-down, so its handlers have run before the button under the finger
  // clicks on release.
  if (!h.field) focus(nullptr);
  Pointer p{pointer, {}, {}, {}};
  if (h.button && h.button->interactable) {
    h.button->set_held(true);
    p.button = h.button;
  }
  if (h.receiver) {
    dynamic_cast<PointerReceiver*>(h.receiver)->pointer_down(screen_point, screen_rect(h.receiver->object()));
    p.receiver = h.receiver;
  }
  // The field gains focus only in pointer_up, so a finger that slides off it first does not start
  // an edit.
  p.field = h.field;
  pointers_.push_back(std::move(p));
}

void UiSystem::pointer_move(glm::vec2 screen_point, int pointer) {
  Pointer* p = find_pointer(pointer);
  if (!p) return;
  // There is no hit test here: a drag keeps feeding its receiver after the finger has left the
  // receiver's rect.
  if (Component* c = p->receiver.get()) {
    if (auto* receiver = dynamic_cast<PointerReceiver*>(c)) receiver->pointer_drag(screen_point, screen_rect(c->object()));
  }
}

bool UiSystem::pointer_up(glm::vec2 screen_point, int pointer) {
  Pointer* p = find_pointer(pointer);
  if (!p) return false;
  // Both are read out first because cancel_pointer erases the entry that p points to.
  Button* pressed = p->button.get();
  InputField* field = p->field.get();
  cancel_pointer(*p);  // releases the held look and the receiver
  const Handler now = handler_for(hit_test(screen_point));
  if (field && now.field == field) focus(field);
  // A finger that slid off the button before lifting does not click it.
  if (!pressed || now.button != pressed || !pressed->can_click()) return false;
  pressed->click();
  return true;
}

void UiSystem::type_text(std::string_view typed) {
  if (InputField* field = focused_.get()) field->append(typed);
}

void UiSystem::erase_last() {
  if (InputField* field = focused_.get()) field->erase_last();
}

// Dropping the focus is what ends the edit, the same path as touching elsewhere.
void UiSystem::submit() { focus(nullptr); }

void UiSystem::scene_changed(World&) {
  // Presses and focus are dropped without releasing buttons, calling receivers or ending the edit,
  // so no handler runs from here.
  pointers_.clear();
  focused_ = nullptr;
}

UiSystem& install_ui(World& world) {
  if (UiSystem* existing = world.service<UiSystem>()) return *existing;
  UiSystem& ui = world.add_service<UiSystem>(world);
  install_focus(world);
  return ui;
}

glm::vec2 screen_size_of(const World& world) {
  // Layout can be asked for before install_ui has run, and then uses the default size.
  const UiSystem* ui = world.service<UiSystem>();
  return ui ? ui->screen_size() : kDefaultScreenSize;
}

}  // namespace hb::ui
