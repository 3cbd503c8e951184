// What the result screens of a house share: the fail screen, the failed panel, the completed
// screen and the cleared panel each switch off the same overlay, play the same kind of sound,
// ask for the same adverts and report the same house number. May touch: the World's objects
// (found by name), the Device, the advert seam, the Prefs ("SFX").
#pragma once

#include <string_view>

#include "platform/ui/text.h"

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace hb {

// The object named so that a house's white-hat figures can be hidden on a result screen.
inline constexpr std::string_view kWhiteHatsName = "White_Hats";

// Switches off the compass/marker overlay's canvas, when the scene has one.
void hide_marker_canvas(const World& world);
// Switches off the active object of this name, when there is one.
void hide_named_object(const World& world, std::string_view name);
// A connection and an initialised advert SDK: the condition for a result screen's adverts.
bool network_and_ads_ready(const World& world);
// When sound effects are on, plays once the clip of the audio source on the component's own
// object (the result screens' jingles live there).
void play_own_jingle(const Component& component);
// The active scene's build index, which is the house number in a house.
int active_build_index(const World& world);

// Why a house was lost, said on its result screen.
enum class LossReason { caught, time, dog, camera, vehicle, countdown };
std::string_view loss_text(LossReason reason);
void show_loss_reason(const Ref<ui::Text>& label, LossReason reason);

// The house is won: its loot reached the target, or its objective (or its exit) cleared it.
// From then on nothing may lose it: a capture, a vehicle, a detector or the clock that
// started before the win, or after it while the completed screen shows, ends nothing.
bool house_won(const World& world);

}  // namespace hb
