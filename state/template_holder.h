// The scene's holder of object templates: the floating cash label that loot spawns is
// cloned from cashPref. Reached through its stored instance. May touch: nothing.
#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace hb {

class TemplateHolder : public Component {
 public:
  // Scene-configured: the template object of the floating cash label.
  Ref<Object> cashPref;

  // The holder of the scene created last; reads null once that scene is gone.
  static inline Ref<TemplateHolder> Instance;

  void created() override;
};

}  // namespace hb
