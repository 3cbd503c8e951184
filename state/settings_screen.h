// The settings screen, the same panel in the menu and in the pause panel: volumes, looking,
// captions, text size, the left-handed layout, the joystick, the dead zone, the
// colour-blind-safe cues and the keys and controller buttons of each action. Each row is a
// child "Panel/Rows/<Name>" whose "Value" text this component keeps up to date; its buttons call
// Raise, Lower, Toggle or Rebind with the row's name. Every change is written to the store at
// once (our own "hb." keys, player_settings.h), and the music and effects rows keep the
// game's "musicState" and "SFX" switches in step: turning a volume down to nothing switches
// that sound off and remembers the level it had; turning it up again switches it on.
// May touch: the preference store, the binding capture, its own object and texts.
#pragma once

#include <set>
#include <string>

#include "platform/core/component.h"
#include "platform/input/player_settings.h"

namespace hb {

class SettingsScreen : public Component {
 public:
  void update() override;
  void on_disable() override;

  void Open();
  void Close();
  void Raise(const std::string& row);
  void Lower(const std::string& row);
  void Toggle(const std::string& row);
  // Waits for the next key or controller button for the action ("context", "forward", ...).
  void Rebind(const std::string& action);
  void ResetControls();

  // What the row's Value shows now ("80%", "Off", "E / A", "Press a key or button").
  std::string value_text(const std::string& row) const;

 private:
  void step(const std::string& row, int direction);
  void refresh();
  PlayerSettings settings() const;
  void save(const PlayerSettings& s);

  mutable std::set<std::string> told_;  // warnings about stored values already logged
};

}  // namespace hb
