// A button's scene loader: loads the scene named by the button's argument.
// May touch: the scene manager.
#pragma once

#include <string>

#include "platform/core/component.h"

namespace hb {

class LoadExamples : public Component {
 public:
  void LoadExample(const std::string& level);
};

}  // namespace hb
