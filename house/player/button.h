// The pause button's own bookkeeping for the advert reports.
// May touch: the Prefs ("PauseAdCallDB").
#pragma once

#include "platform/core/component.h"

namespace hb {

class _button : public Component {
 public:
  void _onclick_pause();
};

}  // namespace hb
