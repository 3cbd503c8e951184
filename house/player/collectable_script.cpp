// The valuable's floating price label.
#include "house/player/collectable_script.h"

#include <string>

#include "platform/packages/markers.h"

namespace hb {

namespace {
constexpr double kLabelDelaySeconds = 1.0;
}

// Runs at each enabling, so an object switched off and on again has its label rewritten from the
// current priceReward.
void CollectableScript::on_enable() { start_sequence(show_price()); }

Sequence CollectableScript::show_price() {
  co_await wait_game(kLabelDelaySeconds);
  auto* marker = get_component<Marker>();
  Object* indicator = marker ? marker->on_screen_indicator() : nullptr;
  // The empty test must come before front(), which is undefined on an empty list.
  if (!indicator || indicator->children().empty()) co_return;
  priceText = indicator->children().front()->get_component<ui::Text>();
  if (priceText) priceText->text = std::to_string(priceReward);
}

}  // namespace hb
