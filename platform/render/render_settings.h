// The scene's light and air: the ambient light every surface gets even in the dark, the
// fog that swallows the far rooms, and the colour behind everything. Houses keep the ambient
// low so the hand-held lights matter; night vision raises it (set_ambient_light). One per
// scene; a scene without one is drawn with the defaults below.
// May touch: the world's objects (set_ambient_light adds a settings object when none exists).
#pragma once

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace hb {

inline constexpr Color kDefaultAmbient{0.06f, 0.06f, 0.08f, 1.0f};

class RenderSettings : public Component {
 public:
  Color ambient_color = kDefaultAmbient;
  Color fog_color{0.0f, 0.0f, 0.0f, 1.0f};
  float fog_density = 0.0f;  // per world unit; 0 for clear air
  Color background_color{0.02f, 0.02f, 0.03f, 1.0f};
};

// The scene's settings, or nullptr when it has none.
RenderSettings* render_settings(const World& world);
// The ambient light the scene is drawn with now.
Color ambient_light(const World& world);
// Changes the scene's ambient light (night vision on and off). A scene without settings
// gets an object "RenderSettings" holding them, so the change is never lost.
void set_ambient_light(World& world, Color color);

}  // namespace hb
