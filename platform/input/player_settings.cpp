/*
 * Converts the player's settings between the preference store and a plain struct, and keeps the
 * tables that name actions, keys and controller buttons. Loading clamps numbers, falls back where
 * a key is absent and replays stored bindings through the same swapping bind that a rebind uses,
 * so duplicates in the store cannot leave two actions on one key. Saving clamps again and skips
 * entries that already hold the value. Names from the tables are what the store holds, so both
 * directions depend on them.
 */
#include "platform/input/player_settings.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/core/log.h"
#include "platform/services/prefs.h"

namespace hb {
namespace {

using input::Key;
using input::PadButton;

// Indexed by BoundAction, so the order must match the enum. The names also end the preference
// keys, as in "hb.key.forward"; renaming one cuts players off from the binding they stored under
// it.
constexpr std::array<std::string_view, kBoundActions> kActionNames{"forward", "back", "left", "right",
                                                                   "context", "run", "pause"};

// These names are written to the store and shown for keys, so changing one makes older stored
// bindings unreadable. Keep the count equal to the entries: too large a count would pad the table
// with empty names.
constexpr std::array<std::pair<Key, std::string_view>, 42> kKeyNames{{
    {Key::w, "W"},         {Key::a, "A"},         {Key::s, "S"},           {Key::d, "D"},
    {Key::up, "Up"},       {Key::down, "Down"},   {Key::left, "Left"},     {Key::right, "Right"},
    {Key::shift, "Shift"}, {Key::e, "E"},         {Key::space, "Space"},   {Key::escape, "Esc"},
    {Key::p, "P"},         {Key::enter, "Enter"}, {Key::backspace, "Backspace"},
    {Key::f1, "F1"},       {Key::f3, "F3"},       {Key::f11, "F11"},       {Key::b, "B"},
    {Key::c, "C"},         {Key::f, "F"},         {Key::g, "G"},           {Key::h, "H"},
    {Key::i, "I"},         {Key::j, "J"},         {Key::k, "K"},           {Key::l, "L"},
    {Key::m, "M"},         {Key::n, "N"},         {Key::o, "O"},           {Key::q, "Q"},
    {Key::r, "R"},         {Key::t, "T"},         {Key::u, "U"},           {Key::v, "V"},
    {Key::x, "X"},         {Key::y, "Y"},         {Key::z, "Z"},           {Key::tab, "Tab"},
    {Key::ctrl, "Ctrl"},   {Key::alt, "Alt"},     {Key::other, "?"},
}};

// Kept apart from the key names because the two overlap: "A" and "Up" each name both a key and a
// button.
constexpr std::array<std::pair<PadButton, std::string_view>, 13> kPadNames{{
    {PadButton::a, "A"},
    {PadButton::b, "B"},
    {PadButton::x, "X"},
    {PadButton::y, "Y"},
    {PadButton::start, "Start"},
    {PadButton::back, "Back"},
    {PadButton::dpad_up, "Up"},
    {PadButton::dpad_down, "Down"},
    {PadButton::dpad_left, "Left"},
    {PadButton::dpad_right, "Right"},
    {PadButton::shoulder_left, "LB"},
    {PadButton::shoulder_right, "RB"},
    {PadButton::other, "?"},
}};

// Readers that ask every frame pass the set of what they were told already, so a bad value
// is reported once, not sixty times a second.
void warn(std::set<std::string>* told, const std::string& message) {
  // A null set means log every time. The message includes the bad value, so a different bad value
  // under the same key is reported again.
  if (told && !told->insert(message).second) return;
  log::warning(message);
}

// The store itself is left as it was; only the returned number is corrected. A stored dead zone of
// 80 with the range 5..50 yields 50 and a warning.
int read_ranged(const Prefs& prefs, std::string_view key, const Range& range, int fallback,
                std::set<std::string>* told) {
  const int stored = prefs.get_int(key, fallback);
  const int kept = std::clamp(stored, range.min, range.max);
  if (kept != stored) {
    warn(told, "preference " + std::string(key) + " holds " + std::to_string(stored) + ", outside " +
                 std::to_string(range.min) + ".." + std::to_string(range.max) + "; using " + std::to_string(kept));
  }
  return kept;
}

// Any nonzero number counts as true.
bool read_flag(const Prefs& prefs, std::string_view key, bool fallback) {
  return prefs.get_int(key, fallback ? 1 : 0) != 0;
}

std::string binding_key(std::string_view prefix, BoundAction a) {
  return std::string(prefix) + std::string(bound_action_name(a));
}

// Leaves out untouched when the key is absent, the name is unknown or the named key may not be
// bound, so the caller must fill it beforehand. A stored "Space" is a known name but is still
// refused, because bindable() rejects it.
template <typename T>
void read_binding(const Prefs& prefs, const std::string& key, std::optional<T> (*named)(std::string_view),
                  bool (*allowed)(T), T& out, std::set<std::string>* told) {
  if (!prefs.has_key(key)) return;
  const std::string stored = prefs.get_string(key);
  const std::optional<T> value = named(stored);
  if (!value || !allowed(*value)) {
    warn(told, "preference " + key + " holds \"" + stored + "\", which no key or button answers to; keeping " +
                 "the default");
    return;
  }
  out = *value;
}

void load_bindings(const Prefs& prefs, Bindings& b, std::set<std::string>* told) {
  // Read into a fresh set and bind one by one, so a damaged store that gives two actions one
  // key still ends with every action reachable.
  Bindings stored = b;
  for (std::size_t i = 0; i < kBoundActions; ++i) {
    const auto a = static_cast<BoundAction>(i);
    // An action with nothing stored keeps what the ones before it left it, not the default:
    // that may have been given away already.
    Key k = stored.key(a);
    read_binding<Key>(prefs, binding_key(kKeyBindingPrefix, a), &key_named, &bindable, k, told);
    // With "E" stored for both forward and back, forward first takes E and context gets W; then
    // back takes E and forward gets back's S. Each action still has its own key. When the stored
    // keys are all different, a later bind never disturbs an earlier one, since a swap touches
    // only the holder of the wanted key.
    stored.bind(a, k);
  }
  for (BoundAction a : kPadActions) {
    // The optional has a value here because the loop runs over kPadActions, the same list
    // pad_button() searches.
    PadButton p = *stored.pad_button(a);
    read_binding<PadButton>(prefs, binding_key(kPadBindingPrefix, a), &pad_button_named, &bindable, p, told);
    stored.bind(a, p);
  }
  b = stored;
}

// The has_key test matters: for an absent key get_int returns the fallback, so a value equal to
// the default would look already stored and never be written.
void write_if_changed(Prefs& prefs, std::string_view key, int value, int fallback) {
  if (!prefs.has_key(key) || prefs.get_int(key, fallback) != value) prefs.set_int(key, value);
}

void write_if_changed(Prefs& prefs, std::string_view key, std::string_view value) {
  if (!prefs.has_key(key) || prefs.get_string(key) != value) prefs.set_string(key, value);
}

int clamp_to(int v, const Range& r) { return std::clamp(v, r.min, r.max); }

// Declared early so the public overloads can call it; the definition further down lies in the same
// unnamed namespace.
PlayerSettings load_settings(const Prefs& prefs, std::set<std::string>* told);

}  // namespace

std::string_view bound_action_name(BoundAction action) { return kActionNames[static_cast<std::size_t>(action)]; }

std::optional<BoundAction> bound_action_named(std::string_view name) {
  for (std::size_t i = 0; i < kActionNames.size(); ++i) {
    if (kActionNames[i] == name) return static_cast<BoundAction>(i);
  }
  return std::nullopt;
}

std::string_view key_name(Key key) {
  for (const auto& [k, n] : kKeyNames) {
    if (k == key) return n;
  }
  return "?";
}

// "?" is what unnamed keys print as, so it is not accepted back: a stored "?" counts as unknown.
std::optional<Key> key_named(std::string_view name) {
  for (const auto& [k, n] : kKeyNames) {
    if (n == name && k != Key::other) return k;
  }
  return std::nullopt;
}

std::string_view pad_button_name(PadButton button) {
  for (const auto& [b, n] : kPadNames) {
    if (b == button) return n;
  }
  return "?";
}

std::optional<PadButton> pad_button_named(std::string_view name) {
  for (const auto& [b, n] : kPadNames) {
    if (n == name && b != PadButton::other) return b;
  }
  return std::nullopt;
}

// A key newly added to the enum is bindable unless it is listed here.
bool bindable(Key key) {
  switch (key) {
    case Key::other: case Key::up: case Key::down: case Key::left: case Key::right:
    case Key::enter: case Key::tab: case Key::escape: case Key::space: case Key::backspace:
    case Key::f1: case Key::f3: case Key::f11: return false;
    default: return true;
  }
}

bool bindable(PadButton button) {
  switch (button) {
    case PadButton::other: case PadButton::back: case PadButton::dpad_up: case PadButton::dpad_down:
    case PadButton::dpad_left: case PadButton::dpad_right: return false;
    default: return true;
  }
}

// The pad array runs parallel to kPadActions, so the position of the action there is the position
// of its button. Movement actions have no entry and give nullopt.
std::optional<PadButton> Bindings::pad_button(BoundAction a) const {
  for (std::size_t i = 0; i < kPadBoundActions; ++i) {
    if (kPadActions[i] == a) return pad[i];
  }
  return std::nullopt;
}

std::optional<BoundAction> Bindings::action_of(Key k) const {
  for (std::size_t i = 0; i < kBoundActions; ++i) {
    if (keys[i] == k) return static_cast<BoundAction>(i);
  }
  return std::nullopt;
}

std::optional<BoundAction> Bindings::action_of(PadButton b) const {
  for (std::size_t i = 0; i < kPadBoundActions; ++i) {
    if (pad[i] == b) return kPadActions[i];
  }
  return std::nullopt;
}

bool Bindings::bind(BoundAction action, Key k) {
  if (!bindable(k)) return false;
  const auto slot = static_cast<std::size_t>(action);
  // The old key must be handed over before the slot is overwritten. From the defaults, binding E
  // to forward gives context W and then forward E. Binding an action to the key it already has
  // changes nothing and still returns true.
  if (const std::optional<BoundAction> holder = action_of(k)) keys[static_cast<std::size_t>(*holder)] = keys[slot];
  keys[slot] = k;
  return true;
}

bool Bindings::bind(BoundAction action, PadButton b) {
  if (!bindable(b)) return false;
  for (std::size_t slot = 0; slot < kPadBoundActions; ++slot) {
    if (kPadActions[slot] != action) continue;
    for (std::size_t other = 0; other < kPadBoundActions; ++other) {
      // The same swap as for keys: from the defaults, giving X to context leaves run with A.
      if (pad[other] == b) pad[other] = pad[slot];
    }
    pad[slot] = b;
    return true;
  }
  return false;
}

PlayerSettings load_player_settings(const Prefs& prefs) { return load_settings(prefs, nullptr); }

PlayerSettings load_player_settings(const Prefs& prefs, std::set<std::string>& told) {
  return load_settings(prefs, &told);
}

namespace {

PlayerSettings load_settings(const Prefs& prefs, std::set<std::string>* told) {
  PlayerSettings s;
  s.master_volume = read_ranged(prefs, kMasterVolumeKey, kVolumeRange, kVolumeRange.fallback, told);
  s.music_volume = read_ranged(prefs, kMusicVolumeKey, kVolumeRange, kVolumeRange.fallback, told);
  s.effects_volume = read_ranged(prefs, kEffectsVolumeKey, kVolumeRange, kVolumeRange.fallback, told);
  // The single older value becomes the fallback for both axes. If it holds 150 and only the X key
  // is stored, as 200, the result is 200 for X and 150 for Y. It is clamped first, so an
  // out-of-range value is warned about under its own key, not again for each axis.
  const int legacy = read_ranged(prefs, kLookSensitivityKey, kLookRange, kLookRange.fallback, told);
  s.look_sensitivity_x = read_ranged(prefs, kLookSensitivityXKey, kLookRange, legacy, told);
  s.look_sensitivity_y = read_ranged(prefs, kLookSensitivityYKey, kLookRange, legacy, told);
  s.look_invert = read_flag(prefs, kLookInvertKey, false);
  s.captions = read_flag(prefs, kCaptionsKey, true);
  s.caption_size = read_ranged(prefs, kCaptionSizeKey, kCaptionSizeRange, kCaptionSizeRange.fallback, told);
  s.text_size = read_ranged(prefs, kTextSizeKey, kTextSizeRange, kTextSizeRange.fallback, told);
  s.left_handed = read_flag(prefs, kLeftHandedKey, false);
  s.floating_joystick = read_flag(prefs, kFloatingJoystickKey, false);
  s.dead_zone = read_ranged(prefs, kDeadZoneKey, kDeadZoneRange, kDeadZoneRange.fallback, told);
  s.colour_cues = read_flag(prefs, kColourCuesKey, false);
  load_bindings(prefs, s.bindings, told);
  return s;
}

}  // namespace

void save_player_settings(Prefs& prefs, const PlayerSettings& s) {
  write_if_changed(prefs, kMasterVolumeKey, clamp_to(s.master_volume, kVolumeRange), kVolumeRange.fallback);
  write_if_changed(prefs, kMusicVolumeKey, clamp_to(s.music_volume, kVolumeRange), kVolumeRange.fallback);
  write_if_changed(prefs, kEffectsVolumeKey, clamp_to(s.effects_volume, kVolumeRange), kVolumeRange.fallback);
  // Both axis keys are written even at their default, after which the older single value no longer
  // affects loading.
  write_if_changed(prefs, kLookSensitivityXKey, clamp_to(s.look_sensitivity_x, kLookRange), kLookRange.fallback);
  write_if_changed(prefs, kLookSensitivityYKey, clamp_to(s.look_sensitivity_y, kLookRange), kLookRange.fallback);
  write_if_changed(prefs, kLookInvertKey, s.look_invert ? 1 : 0, 0);
  write_if_changed(prefs, kCaptionsKey, s.captions ? 1 : 0, 1);
  write_if_changed(prefs, kCaptionSizeKey, clamp_to(s.caption_size, kCaptionSizeRange), kCaptionSizeRange.fallback);
  write_if_changed(prefs, kTextSizeKey, clamp_to(s.text_size, kTextSizeRange), kTextSizeRange.fallback);
  write_if_changed(prefs, kLeftHandedKey, s.left_handed ? 1 : 0, 0);
  write_if_changed(prefs, kFloatingJoystickKey, s.floating_joystick ? 1 : 0, 0);
  write_if_changed(prefs, kDeadZoneKey, clamp_to(s.dead_zone, kDeadZoneRange), kDeadZoneRange.fallback);
  write_if_changed(prefs, kColourCuesKey, s.colour_cues ? 1 : 0, 0);
  for (std::size_t i = 0; i < kBoundActions; ++i) {
    const auto a = static_cast<BoundAction>(i);
    // Defaults are written out too, so a saved set of bindings is complete and loads without
    // relying on the built-in ones.
    write_if_changed(prefs, binding_key(kKeyBindingPrefix, a), key_name(s.bindings.key(a)));
  }
  for (BoundAction a : kPadActions) {
    write_if_changed(prefs, binding_key(kPadBindingPrefix, a), pad_button_name(*s.bindings.pad_button(a)));
  }
}

}  // namespace hb
