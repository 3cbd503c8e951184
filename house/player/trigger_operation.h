// A trigger volume wired as data: when a collider passes its filter (a tag, an object name, or
// both) the volume runs its bound calls for an enter or an exit and shows or hides a list of
// objects, so a scene gives food, a key or a case its HUD button without a component of its
// own each time. Where volumes that show the same button overlap, leaving one keeps the button
// while another still holds the visitor.
// May touch: the bound targets, the objects it shows, its own activation.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/registry.h"

namespace hb {

class TriggerOperation : public Component {
 public:
  std::string tag;          // the entering object's tag; empty: any tag
  std::string object_name;  // the entering object's name; empty: any name
  std::vector<BoundCall> on_enter;
  std::vector<BoundCall> on_exit;
  std::vector<Ref<Object>> show;  // switched on at an enter, off at an exit
  bool once = false;              // the volume switches itself off after its first enter
  int fired = 0;                  // enters that passed the filter, for bots and the inspector

  bool accepts(const Object& other) const;
  // Whether this volume, with someone it counts still inside, keeps `shown` on. A volume
  // carried in the burglar's hands (under the camera object) keeps nothing on: he is always
  // inside it.
  bool holds(const Object& shown) const;

  void on_trigger_enter(Collider& other) override;
  void on_trigger_exit(Collider& other) override;

 private:
  int inside_ = 0;  // colliders that passed the filter and have not left yet
};

}  // namespace hb
