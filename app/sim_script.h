// The scenario script of `housebreak sim`: one timed command a line, parsed into steps before
// anything runs, so that a typo on line 40 is reported at once instead of after a minute of
// play. Parsing only reads text; sim_runner executes the steps. May touch: nothing.
//
//   wait SECONDS                     frames N
//   press PATH                       call PATH COMPONENT OPERATION [ARG]
//   pref set int KEY VALUE           pref set string KEY TEXT...
//   pref delete KEY                  joystick X Y SECONDS
//   turn YAW_DEGREES [PITCH_DEGREES] load INDEX_OR_NAME
//   expect pref int KEY VALUE        expect pref string KEY TEXT...
//   expect active PATH true|false    expect field PATH COMPONENT FIELD VALUE
//   expect text PATH TEXT...         expect scene INDEX_OR_NAME
//   expect event TEXT...             place PATH AT PATH
//   walk-to PATH                     face PATH
//   type PATH TEXT...                key context|run|pause
//   expect near|far PATH PATH DISTANCE
//   expect replay [TOLERANCE]
//   ads network|fill on|off          ads delay SECONDS
//   ads finish reward|no-reward      ads background|foreground
//   expect advert none|interstitial|rewarded|app-open
//   expect advert banner|rect-banner shown|hidden
//   input key NAME [SECONDS]         input pad NAME
//   input drag DX DY                 input stick left|right X Y SECONDS
//   input finger X Y DX DY SECONDS   input lift
//   expect focus PATH|none           expect volume PATH VALUE
//   expect yaw|pitch PATH DEGREES    expect joystick X Y
//   expect caption TEXT...           expect warning TEXT...
//
// A line whose first word starts with '#' is a comment, and so is the rest of a line from a
// word starting with '#'. TEXT, VALUE and ARG are the rest of the line verbatim (inner blanks
// and '#' included, outer blanks trimmed), because texts the game shows hold both.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hb::app::sim {

// A scene named by build index or by name, as `load` and `expect scene` take it.
struct SceneTarget {
  std::optional<int> index;
  std::string name;  // used when index is empty

  bool operator==(const SceneTarget&) const = default;
};

struct Wait {
  double seconds = 0;
  bool operator==(const Wait&) const = default;
};
struct Frames {
  int count = 0;
  bool operator==(const Frames&) const = default;
};
struct Press {
  std::string path;
  bool operator==(const Press&) const = default;
};
struct Call {
  std::string path;
  std::string component;
  std::string op;
  std::optional<std::string> arg;  // raw text; read per the operation's argument kind
  bool operator==(const Call&) const = default;
};
// Types into a text field as a player would: the field takes the text (its limit applies)
// and ends the edit, running its end-of-edit calls.
struct Type {
  std::string path;
  std::string text;
  bool operator==(const Type&) const = default;
};
struct PrefSetInt {
  std::string key;
  int value = 0;
  bool operator==(const PrefSetInt&) const = default;
};
struct PrefSetString {
  std::string key;
  std::string text;
  bool operator==(const PrefSetString&) const = default;
};
struct PrefDelete {
  std::string key;
  bool operator==(const PrefDelete&) const = default;
};
struct HoldJoystick {
  float x = 0;
  float y = 0;
  double seconds = 0;
  bool operator==(const HoldJoystick&) const = default;
};
// A key of the window's (E/Space, Shift, Esc/P), named by the action it stands for.
struct Key {
  std::string action;  // "context", "run" or "pause"
  bool operator==(const Key&) const = default;
};
struct Turn {
  float yaw_degrees = 0;
  float pitch_degrees = 0;
  bool operator==(const Turn&) const = default;
};
struct Load {
  SceneTarget scene;
  bool operator==(const Load&) const = default;
};
struct ExpectPrefInt {
  std::string key;
  int value = 0;
  bool operator==(const ExpectPrefInt&) const = default;
};
struct ExpectPrefString {
  std::string key;
  std::string text;
  bool operator==(const ExpectPrefString&) const = default;
};
struct ExpectActive {
  std::string path;
  bool active = false;
  bool operator==(const ExpectActive&) const = default;
};
struct ExpectField {
  std::string path;
  std::string component;
  std::string field;
  std::string value;  // raw text; JSON when it parses, else a string
  bool operator==(const ExpectField&) const = default;
};
struct ExpectText {
  std::string path;
  std::string text;
  bool operator==(const ExpectText&) const = default;
};
// Two objects' world positions within (near) or beyond (far) a distance of each other.
struct ExpectNear {
  std::string path;
  std::string other;
  float distance = 0;
  bool near = true;
  bool operator==(const ExpectNear&) const = default;
};
struct ExpectScene {
  SceneTarget scene;
  bool operator==(const ExpectScene&) const = default;
};

struct ExpectEvent {
  std::string name;  // the whole event name, blanks included
  bool operator==(const ExpectEvent&) const = default;
};
struct Place {
  std::string path;  // what moves
  std::string spot;  // where to: that object's world position
  bool operator==(const Place&) const = default;
};
struct WalkTo {
  std::string spot;
  bool operator==(const WalkTo&) const = default;
};
// Drives the simulated advert network.
struct AdNetworkStep {
  enum class Kind { network, fill, delay, finish, app_state };
  Kind kind = Kind::network;
  bool on = true;  // network/fill on; finish with the reward; the foreground
  double seconds = 0;
  bool operator==(const AdNetworkStep&) const = default;
};
// Which full-screen advert is showing ("none" too), or whether a banner is.
struct ExpectAdvert {
  std::string kind;
  std::optional<bool> shown;  // banners only
  bool operator==(const ExpectAdvert&) const = default;
};
struct Face {
  std::string spot;  // the object the player turns to look at, level
  bool operator==(const Face&) const = default;
};
// The last catch, played again from the journal, lands on the same frame with the player and
// the owner within the tolerance (metres) of where they were.
struct ExpectReplay {
  float tolerance = 0.05f;
  bool operator==(const ExpectReplay&) const = default;
};
// Raw input through the player's controls, as the window gets it: the bindings, the
// sensitivity, the dead zone and the focus all apply.
struct InputStep {
  enum class Kind { key, pad, drag, stick, finger, lift };
  Kind kind = Kind::key;
  std::string name;  // key or button name ("E", "Shift+Tab", "A"); "left"/"right" for a stick
  float x = 0, y = 0;    // drag: pixels; stick: -1..1; finger: where it lands, pixels
  float dx = 0, dy = 0;  // finger: how far it slides
  double seconds = 0;    // how long it is held (0: one frame)
  bool operator==(const InputStep&) const = default;
};
// What the controls and the settings made of it.
struct ExpectInput {
  enum class Kind { focus, volume, yaw, pitch, joystick, caption, warning };
  Kind kind = Kind::focus;
  std::string path;  // focus: the button or "none"; caption, warning: the caption's text
  float x = 0, y = 0;
  bool operator==(const ExpectInput&) const = default;
};

using Command = std::variant<Wait, Frames, Press, Call, PrefSetInt, PrefSetString, PrefDelete, HoldJoystick,
                             Key, Turn, Load, ExpectPrefInt, ExpectPrefString, ExpectActive, ExpectField, ExpectText,
                             ExpectScene, ExpectEvent, Place, WalkTo, AdNetworkStep, ExpectAdvert, ExpectNear,
                             Face, Type, ExpectReplay, InputStep, ExpectInput>;

bool is_expectation(const Command& command);

struct Step {
  int line = 0;        // 1-based line in the script
  std::string source;  // the line as written, without its comment, for the report
  Command command;
};

struct ParseError {
  int line = 0;
  std::string source;  // the line, trimmed
  std::string message;

  bool operator==(const ParseError&) const = default;
};

struct Script {
  std::vector<Step> steps;
  std::vector<ParseError> errors;  // every bad line, in order; empty when the script is good

  bool ok() const { return errors.empty(); }
};

// Reads the whole script; every bad line is reported, not only the first.
Script parse_script(std::string_view text);

// One line on its own (line_number for the error); nullopt with *error set when bad, nullopt
// with *error empty for a blank or comment line.
std::optional<Step> parse_line(std::string_view line, int line_number, std::string* error);

}  // namespace hb::app::sim
