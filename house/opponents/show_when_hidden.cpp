/*
 * Answers its own object's switching-off by activating another object.
 */
#include "house/opponents/show_when_hidden.h"

#include "platform/core/object.h"

namespace hb {

void ShowWhenHidden::on_disable() {
  // active_self() stays true when only a parent goes inactive.
  if (object().active_self() || object().pending_destroy()) return;
  if (shown && !shown->pending_destroy()) shown->set_active(true);
}

}  // namespace hb
