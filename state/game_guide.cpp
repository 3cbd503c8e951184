// Loading tips. Each enabling adds a further repetition, as the loading screen always has:
// they all end with the scene.
#include "state/game_guide.h"

#include "platform/core/random.h"

namespace hb {

namespace {

constexpr double kFirstTip = 1.5;
constexpr double kTipInterval = 1.0;

}  // namespace

void GameGuide::on_enable() {
  invoke_repeating([this] { show_random_tip(); }, kFirstTip, kTipInterval);
}

void GameGuide::show_random_tip() {
  if (!guidText || guide.empty()) return;
  const int index = random().range(0, static_cast<int>(guide.size()));
  guidText->text = guide[static_cast<std::size_t>(index)];
}

}  // namespace hb
