#include "menu/loading_image.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hb {

namespace {

constexpr float kFillPerSecond = 0.2375f;  // a full bar after about 4.2 s
// A loading screen can stay up longer than the bar takes to fill; the label then holds at
// 100% rather than telling the player "230%".
constexpr float kShownPercentLimit = 100;

}  // namespace

void LoadingImage::start() {
  img = get_component<ui::Image>();
  if (img) img->set_fill_amount(0);
}

void LoadingImage::on_enable() { reset(); }

void LoadingImage::reset() {
  img = get_component<ui::Image>();
  if (img) img->set_fill_amount(0);
  if (percentText) percentText->text = "0";
  per = 0;
}

void LoadingImage::update() {
  const float dt = time().delta_time;
  if (img) img->set_fill_amount(img->fill_amount + dt * kFillPerSecond);
  per += dt * speed;
  if (percentText) {
    const auto shown = static_cast<long long>(std::trunc(std::min(per, kShownPercentLimit)));
    percentText->text = std::to_string(shown) + "%";
  }
}

}  // namespace hb
