// The simulated advert network's adverts in the window, drawn over everything with Dear
// ImGui: banners at their positions and the full-screen advert (interstitial, rewarded video
// with its countdown, app-open advert), each marked "Advertisement" and showing the game's
// own promotion. May touch: ImGui's current frame, the network (read only).
#pragma once

#include <glm/glm.hpp>

#include "platform/backend/ad_network/simulated_ad_network.h"

struct ImFont;

namespace hb::gl {

void draw_adverts(const SimulatedAdNetwork& network, glm::vec2 screen, ImFont* font);

}  // namespace hb::gl
