/*
 * Compares the left-handed preference with the side now shown and flips the listed rects only when
 * they differ.
 */
#include "platform/ui/handed_layout.h"

#include "platform/core/world.h"
#include "platform/input/player_settings.h"
#include "platform/services/prefs.h"
#include "platform/ui/ui_rect.h"

namespace hb::ui {

void mirror_horizontally(UiRect& r) {
  // The edges swap roles, so all four values are computed before any is written. Anchors 0..0.25
  // with offsets 10..110 become 0.75..1 with -110..-10.
  const float anchor_min = 1.0f - r.anchor_max.x;
  const float anchor_max = 1.0f - r.anchor_min.x;
  const float offset_min = -r.offset_max.x;
  const float offset_max = -r.offset_min.x;
  r.anchor_min.x = anchor_min;
  r.anchor_max.x = anchor_max;
  r.offset_min.x = offset_min;
  r.offset_max.x = offset_max;
  r.pivot.x = 1.0f - r.pivot.x;
}

void HandedLayout::update() {
  const bool wanted = world().prefs().get_int(kLeftHandedKey, 0) != 0;
  if (wanted == mirrored_) return;
  mirror_all();
  mirrored_ = wanted;
}

// Mirroring twice gives the scene's layout back, so one operation serves both ways.
void HandedLayout::mirror_all() {
  for (const Ref<Object>& o : rects) {
    // Empty references and objects without a UiRect are skipped.
    if (UiRect* r = o ? o->get_component<UiRect>() : nullptr) mirror_horizontally(*r);
  }
}

}  // namespace hb::ui
