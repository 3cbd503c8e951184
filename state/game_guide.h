// The loading screens' rotating tips (a house's and the menu's): while enabled, a random tip
// every second.
// May touch: guidText.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/text.h"

namespace hb {

class GameGuide : public Component {
 public:
  std::vector<std::string> guide;
  Ref<ui::Text> guidText;

  void on_enable() override;

 private:
  void show_random_tip();
};

}  // namespace hb
