/*
 * Turns row names from the scene into changes of the stored settings, and the stored settings back
 * into the text each row shows. The player's choices are not kept in the component: a press loads
 * the settings afresh, changes that local copy, saves it and refreshes the texts, so the store is
 * the one source of truth. Three tables tie a row's name to a member of PlayerSettings, and the
 * same tables drive both the changes and the texts. Music and Effects have a second piece of
 * state, the on/off switch, which is written straight to the Prefs beside the saved level.
 */
#include "state/settings_screen.h"

#include <algorithm>
#include <array>

#include "platform/core/world.h"
#include "platform/input/binding_capture.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_focus.h"
#include "state/keys.h"

namespace hb {
namespace {

// The name must equal the row object's name in the scene. The member pointer lets one piece of
// code step every number, within the min, max and step of its range.
struct NumberRow {
  std::string_view name;
  int PlayerSettings::*value;
  const Range* range;
};

// Music and Effects are numbers too, but with the game's on/off switch beside them (below).
const std::array<NumberRow, 6> kNumbers{{
    {"Master", &PlayerSettings::master_volume, &kVolumeRange},
    {"LookX", &PlayerSettings::look_sensitivity_x, &kLookRange},
    {"LookY", &PlayerSettings::look_sensitivity_y, &kLookRange},
    {"CaptionSize", &PlayerSettings::caption_size, &kCaptionSizeRange},
    {"TextSize", &PlayerSettings::text_size, &kTextSizeRange},
    {"DeadZone", &PlayerSettings::dead_zone, &kDeadZoneRange},
}};

// The two texts are what the row shows for true and for false.
struct FlagRow {
  std::string_view name;
  bool PlayerSettings::*value;
  std::string_view on;
  std::string_view off;
};

const std::array<FlagRow, 5> kFlags{{
    {"InvertY", &PlayerSettings::look_invert, "Inverted", "Normal"},
    {"Captions", &PlayerSettings::captions, "On", "Off"},
    {"LeftHanded", &PlayerSettings::left_handed, "Left hand", "Right hand"},
    {"Joystick", &PlayerSettings::floating_joystick, "Under the thumb", "Fixed"},
    {"ColourCues", &PlayerSettings::colour_cues, "Shapes and words", "Colours only"},
}};

// A volume with the game's own switch: "SFX" or "musicState", 0 meaning on.
struct SwitchedRow {
  std::string_view name;
  int PlayerSettings::*volume;
  std::string_view key;
};

const std::array<SwitchedRow, 2> kSwitched{{
    {"Music", &PlayerSettings::music_volume, keys::kMusicState},
    {"Effects", &PlayerSettings::effects_volume, keys::kSFX},
}};

// Exact match, first hit wins. The pointer leads into one of the constant tables above, so it
// stays valid; null tells the caller to try the next table.
template <class Row, std::size_t N>
const Row* find_row(const std::array<Row, N>& rows, std::string_view name) {
  for (const Row& r : rows) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

std::string percent(int v) { return std::to_string(v) + "%"; }

// An action with no controller button of its own reads "stick" after the slash.
std::string binding_text(const Bindings& b, BoundAction a) {
  const std::optional<input::PadButton> pad = b.pad_button(a);
  return std::string(key_name(b.key(a))) + " / " + (pad ? std::string(pad_button_name(*pad)) : "stick");
}

constexpr std::string_view kWaiting = "Press a key or button";

}  // namespace

PlayerSettings SettingsScreen::settings() const {
  // Runs once per row on every refresh, so told_ is passed along to keep a bad stored value from
  // being logged again each time.
  return load_player_settings(world().prefs(), told_);
}

void SettingsScreen::save(const PlayerSettings& s) { save_player_settings(world().prefs(), s); }

void SettingsScreen::update() { refresh(); }

void SettingsScreen::on_disable() {
  // A wait for a key ends with the screen that asked for it.
  if (BindingCapture* capture = world().service<BindingCapture>()) capture->cancel();
}

// The panel is filled at once instead of waiting for the next update, and the focus is set only
// where a focus service exists.
void SettingsScreen::Open() {
  object().set_active(true);
  refresh();
  // Keyboard and controller players start on the first row.
  if (Object* first = object().find_child("Panel/Rows/Master/Raise")) {
    if (ui::UiFocus* focus = world().service<ui::UiFocus>()) focus->set(first);
  }
}

void SettingsScreen::Close() {
  if (BindingCapture* capture = world().service<BindingCapture>()) capture->cancel();
  object().set_active(false);
}

void SettingsScreen::Raise(const std::string& row) { step(row, +1); }
void SettingsScreen::Lower(const std::string& row) { step(row, -1); }

void SettingsScreen::step(const std::string& row, int direction) {
  PlayerSettings s = settings();
  if (const NumberRow* n = find_row(kNumbers, row)) {
    // A reference into the local copy s: nothing reaches the store until save.
    int& v = s.*(n->value);
    v = std::clamp(v + direction * n->range->step, n->range->min, n->range->max);
    save(s);
  } else if (const SwitchedRow* w = find_row(kSwitched, row)) {
    Prefs& prefs = world().prefs();
    int& v = s.*(w->volume);
    // The switch is read before anything changes, since the branches below depend on the state at
    // the moment of the press. Lower on a row that is already off matches none of them and leaves
    // level and switch alone.
    const bool on = prefs.get_int(w->key) == 0;
    if (direction > 0 && !on) {
      // Back on at the level it had; a level of nothing comes back one step up.
      prefs.set_int(w->key, 0);
      if (v == 0) v = kVolumeRange.step;
    } else if (direction > 0) {
      v = std::min(kVolumeRange.max, v + kVolumeRange.step);
    } else if (on && v - kVolumeRange.step <= 0) {
      prefs.set_int(w->key, 1);  // off; the slider keeps its last level for the way back
    } else if (on) {
      v -= kVolumeRange.step;
    }
    save(s);
  } else if (find_row(kFlags, row)) {
    // A flag has two states, so Raise and Lower both simply flip it.
    Toggle(row);
  }
  refresh();
}

void SettingsScreen::Toggle(const std::string& row) {
  PlayerSettings s = settings();
  if (const FlagRow* f = find_row(kFlags, row)) {
    s.*(f->value) = !(s.*(f->value));
    save(s);
  } else if (const SwitchedRow* w = find_row(kSwitched, row)) {
    Prefs& prefs = world().prefs();
    prefs.set_int(w->key, prefs.get_int(w->key) == 0 ? 1 : 0);
    // Reads the switch after the write above, so this asks whether the sound has just come on. A
    // level of 0 would leave it on but silent, hence one step up.
    if (prefs.get_int(w->key) == 0 && s.*(w->volume) == 0) {
      s.*(w->volume) = kVolumeRange.step;
      save(s);
    }
  }
  refresh();
}

void SettingsScreen::Rebind(const std::string& action) {
  const std::optional<BoundAction> a = bound_action_named(action);
  if (!a) return;  // a row the scene names wrongly does nothing, like a missing object
  // The new binding is not known yet: this only starts the wait, and the refresh shows the prompt
  // in the row.
  install_binding_capture(world()).request(*a);
  refresh();
}

void SettingsScreen::ResetControls() {
  PlayerSettings s = settings();
  // Replaces the bindings alone; the other settings are saved back as they were loaded.
  s.bindings = Bindings{};
  save(s);
  refresh();
}

std::string SettingsScreen::value_text(const std::string& row) const {
  const PlayerSettings s = settings();
  if (const NumberRow* n = find_row(kNumbers, row)) return percent(s.*(n->value));
  if (const FlagRow* f = find_row(kFlags, row)) return std::string(s.*(f->value) ? f->on : f->off);
  if (const SwitchedRow* w = find_row(kSwitched, row)) {
    if (world().prefs().get_int(w->key) != 0) return "Off";
    return percent(s.*(w->volume));
  }
  if (row.starts_with("Key_")) {
    // Drops the four characters of the prefix: "Key_forward" asks for the action "forward".
    const std::optional<BoundAction> a = bound_action_named(row.substr(4));
    if (!a) return "";
    const BindingCapture* capture = world().service<BindingCapture>();
    // Only the row whose action is being waited for shows the prompt; the others keep their
    // bindings.
    if (capture && capture->waiting() == a) return std::string(kWaiting);
    return binding_text(s.bindings, *a);
  }
  return "";
}

void SettingsScreen::refresh() {
  Object* rows = object().find_child("Panel/Rows");
  if (!rows) return;
  for (Object* row : rows->children()) {
    Object* value = row->find_child("Value");
    ui::Text* text = value ? value->get_component<ui::Text>() : nullptr;
    if (!text) continue;
    const std::string shown = value_text(row->name());
    // Runs on every update, so the text is assigned only when it differs.
    if (text->text != shown) text->text = shown;
  }
}

}  // namespace hb
