// The menu folder's component types, their scene fields and their bound operations.
#include "menu/register_menu.h"

#include "menu/add_cash_splash_anim.h"
#include "platform/registry.h"

namespace hb {

void register_menu_types(Registry& registry) {
  if (registry.find("AddCashSplashAnim")) return;  // the app and a test fixture may both ask
  registry.add<AddCashSplashAnim>("AddCashSplashAnim")
      .field("pos", &AddCashSplashAnim::pos)
      .op("Aimate", &AddCashSplashAnim::Aimate)
      .op("DestroyThis", &AddCashSplashAnim::DestroyThis);
}

}  // namespace hb
