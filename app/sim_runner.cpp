// The scenario executor: each command against the world, each expectation checked and
// reported with what was found.
#include "app/sim_runner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

#include <glm/gtc/quaternion.hpp>

#include "app/catch_rerun.h"
#include "house/player/navigation_grid.h"
#include "house/replay/catch_recorder.h"
#include "platform/backend/headless/event_log.h"
#include "platform/backend/headless/memory_analytics.h"
#include "platform/core/assets.h"
#include "platform/input/key_shortcut.h"
#include "platform/physics/character_mover.h"
#include "platform/packages/joystick.h"
#include "platform/core/registry.h"
#include "platform/core/world_driver.h"
#include "platform/render/camera.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"

namespace hb::app::sim {
namespace {

// Adds the quote marks and escapes nothing inside, so the result is for messages and not for JSON.
std::string quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Turns a path that finds nothing into a StepError, which Runner::run reports on the command's
// line before it stops the script. Callers can therefore use the reference without a null check.
Object& object_at(const World& world, std::string_view path) {
  Object* object = find_by_path(world, path);
  if (!object) throw StepError{"no object at path " + quote(path)};
  return *object;
}

// The first component of a registered type on the object.
Component& component_of(Object& object, std::string_view type_name, const TypeInfo** type_out = nullptr) {
  const TypeInfo* type = Registry::instance().find(type_name);
  // Looked up before the object is searched, so a misspelt type name gives a different message
  // from an object that lacks the component.
  if (!type) throw StepError{"unknown component type " + quote(type_name)};
  for (const auto& c : object.components()) {
    if (type->is_instance(*c)) {
      // Written only when a component was found. The caller looks up its operation or field on
      // this type.
      if (type_out) *type_out = type;
      return *c;
    }
  }
  throw StepError{"object " + quote(object.path()) + " has no " + std::string(type_name)};
}

// The component is found by T alone; type_name is just the word for the error message.
template <class T>
T& typed_component(Object& object, std::string_view type_name) {
  T* component = object.get_component<T>();
  if (!component) throw StepError{"object " + quote(object.path()) + " has no " + std::string(type_name)};
  return *component;
}

// Depth-first below the object, any activity.
// Why an object is inactive in the hierarchy: itself, or the nearest inactive ancestor.
std::string inactive_reason(const Object& object) {
  if (!object.active_self()) return "inactive";
  // Goes upwards from the parent, so the first inactive ancestor is the one named: for Lamp under
  // Room under House, with both Room and House switched off, the reason names Room.
  for (const Object* p = object.parent(); p; p = p->parent()) {
    if (!p->active_self()) return "inactive because " + quote(p->path()) + " is inactive";
  }
  return "inactive";
}

// Returns the entry with its kind, so an expectation can tell a key that is missing from one that
// holds the other kind of value.
std::optional<PrefEntry> stored(const Prefs& prefs, std::string_view key) {
  for (PrefEntry& entry : prefs.entries()) {
    if (entry.key == key) return std::move(entry);
  }
  return std::nullopt;
}

// Writes the kind before the value, so that a FAIL line tells int 5 from string "5".
std::string describe(const std::optional<PrefEntry>& entry) {
  if (!entry) return "nothing stored";
  if (entry->kind == PrefKind::integer) return "int " + std::to_string(entry->int_value);
  return "string " + quote(entry->text_value);
}

std::string describe(const SceneInfo& scene) {
  // Both signs are needed to call it no scene: one with index -1 and a name is still described, as
  // scene -1 "Hall".
  if (scene.build_index < 0 && scene.name.empty()) return "no scene";
  return "scene " + std::to_string(scene.build_index) + " " + quote(scene.name);
}

// When the target has an index, it alone decides and the name is not looked at.
bool scene_is(const SceneInfo& scene, const SceneTarget& target) {
  return target.index ? scene.build_index == *target.index : scene.name == target.name;
}

// Resolves the paths and asset names an operation's argument may name.
class RunContext final : public LoadContext {
 public:
  explicit RunContext(World& world) : world_(world) {}
  // Throws FieldError and not StepError, because it is called while an argument is being read: the
  // Call step catches FieldError and adds the operation's name and the kind of argument it takes.
  Object& resolve_object(std::string_view path) override {
    Object* object = find_by_path(world_, path);
    if (!object) throw FieldError("no object at path " + quote(path));
    return *object;
  }
  std::shared_ptr<const Asset> resolve_asset(std::type_index kind, std::string_view name) override {
    auto* library = world_.service<AssetLibrary>();
    if (!library) throw FieldError("no asset library to load " + quote(name));
    try {
      // An asset that cannot be loaded is turned into a FieldError too, so it reaches the script's
      // author as a bad argument and does not leave the run as an AssetError.
      return library->get(kind, name);
    } catch (const AssetError& e) {
      throw FieldError(e.what());
    }
  }

 private:
  World& world_;
};

// The argument text as the JSON that read_bound_arg takes: texts and paths are the words as
// written (or a quoted JSON string), numbers and bools are JSON.
Json argument_json(ArgKind kind, const std::optional<std::string>& raw) {
  // Call has already refused a missing argument for an operation that takes one, so null stands
  // here for an operation without an argument.
  if (!raw) return nullptr;
  if (kind == ArgKind::text || kind == ArgKind::object) {
    // The quote marks come off only when the whole argument reads as one JSON string. "Main Hall"
    // in quotes becomes Main Hall, while "Hall" door, with a word after the closing quote, does
    // not parse and is passed on as written.
    if (raw->size() >= 2 && raw->front() == '"') {
      Json parsed = Json::parse(*raw, nullptr, false);
      if (parsed.is_string()) return parsed;
    }
    return *raw;
  }
  Json parsed = Json::parse(*raw, nullptr, false);
  // Checks only that the text is JSON at all. A word such as abc is refused here, but true given
  // for a number gets past this line.
  if (parsed.is_discarded()) throw FieldError(quote(*raw) + " is not " + arg_kind_name(kind));
  return parsed;
}

// The tolerance is absolute up to size 1 and grows with the larger number above that. 0.5 and
// 0.5002 differ by more than 0.0001 and do not match; 1000 and 1000.05 match, because about 0.1 is
// allowed there.
bool numbers_close(double a, double b) {
  return std::abs(a - b) <= 1e-4 * std::max({1.0, std::abs(a), std::abs(b)});
}

// Throws logic_error because no script line can cause this: Runner::run catches only StepError, so
// the exception leaves the run instead of being reported as a failed command.
SceneManager& scene_manager(World& world) {
  SceneManager* manager = world.service<SceneManager>();
  // Engine always installs one; only a hand-built world lacks it.
  if (!manager) throw std::logic_error("the world has no SceneManager");
  return *manager;
}

// The load was accepted: build it now. The build can still refuse it; the manager then
// holds the problems again.
std::vector<std::string> flush_load(World& world, bool accepted, const SceneManager& manager) {
  if (accepted) {
    WorldDriver(world).flush_scene_load();
    if (manager.last_problems().empty()) return {};
  }
  // Callers read an empty list as success, so a refusal for which the manager holds no problems
  // still has to return one line of text.
  return manager.last_problems().empty() ? std::vector<std::string>{"no reason given"} : manager.last_problems();
}

}  // namespace

// Returns the problems, or an empty list when the scene is in place. The accepted load is built
// before returning, so the next script command already finds the new scene's objects.
std::vector<std::string> load_scene_now(World& world, const SceneTarget& scene) {
  SceneManager& manager = scene_manager(world);
  const bool accepted = scene.index ? manager.load(*scene.index) : manager.load(scene.name);
  return flush_load(world, accepted, manager);
}

std::vector<std::string> load_scene_file_now(World& world, const std::filesystem::path& file) {
  SceneManager& manager = scene_manager(world);
  return flush_load(world, manager.load_file(file), manager);
}

// Chooses how to read the word by its shape: a slash or a .json ending means a file, a whole
// number from 0 up means a build index, and the rest is a scene name.
std::vector<std::string> load_start_scene(World& world, std::string_view scene) {
  if (scene.find('/') != std::string_view::npos || scene.ends_with(".json")) {
    return load_scene_file_now(world, std::filesystem::path(scene));
  }
  int index = 0;
  const auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), index);
  // The number has to fill the whole word. "3" is an index; "3rd" stops at the r and is tried as a
  // name, and so are "-1" and a number too large for an int.
  if (ec == std::errc() && end == scene.data() + scene.size() && index >= 0) return load_scene_now(world, {index, {}});
  return load_scene_now(world, {std::nullopt, std::string(scene)});
}

// Rounds up, so a part of a frame counts as a whole one: 0.05 seconds at 0.02 a frame is 2.5 and
// gives 3. The small amount taken off first absorbs rounding in the division, so that one second
// at 1/60 stays 60 frames even if the quotient comes out a hair above 60.
long long frames_for(double seconds, double frame_time) {
  if (seconds <= 0) return 0;
  return static_cast<long long>(std::ceil(seconds / frame_time - 1e-4));
}

// Splits the path at the first slash: "House/Hall/Door" looks for a root called House and asks it
// for "Hall/Door". Returns null for an empty root name or when nothing fits.
Object* find_by_path(const World& world, std::string_view path) {
  const std::size_t slash = path.find('/');
  const std::string_view root_name = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  if (root_name.empty()) return nullptr;
  for (Object* root : world.roots()) {
    // Roots waiting to be destroyed are still in the list but no longer count, so a new root of
    // the same name is found in place of the old one.
    if (root->name() != root_name || root->pending_destroy()) continue;
    if (slash == std::string_view::npos) return root;
    // Roots may share a name, so one without the child does not end the search; the next root of
    // that name is tried.
    if (Object* found = root->find_child(rest)) return found;
  }
  return nullptr;
}

// Compares by value and not by text, so a float field that writes 0.1 as 0.10000000149 still
// matches 0.1. The tolerance also applies to numbers inside arrays and objects, since those are
// compared by calling this again.
bool json_matches(const Json& actual, const Json& expected) {
  if (actual.is_number() && expected.is_number()) {
    return numbers_close(actual.get<double>(), expected.get<double>());
  }
  if (actual.is_array() && expected.is_array()) {
    if (actual.size() != expected.size()) return false;
    for (std::size_t i = 0; i < actual.size(); ++i) {
      if (!json_matches(actual[i], expected[i])) return false;
    }
    return true;
  }
  if (actual.is_object() && expected.is_object()) {
    // Equal sizes, together with finding each actual key in the expected object, mean that both
    // have the same keys. Their order does not matter, unlike the order in an array.
    if (actual.size() != expected.size()) return false;
    for (const auto& [key, value] : actual.items()) {
      if (!expected.contains(key) || !json_matches(value, expected[key])) return false;
    }
    return true;
  }
  // Strings, bools, null and values of different kinds have to be equal exactly, so the string "1"
  // does not match the number 1.
  return actual == expected;
}

void print_summary(const Outcome& outcome, std::ostream& out) {
  out << outcome.passed << " passed, " << outcome.failed << " failed\n";
}

// Lists all the bad lines, not just the first, so they can be mended in one go. Both counts stay 0
// because no step ran; the stopped flag is what sets this outcome apart from that of an empty
// script.
Outcome report_bad_script(const Script& script, std::ostream& out) {
  for (const ParseError& e : script.errors) out << "error line " << e.line << ": " << e.source << ": " << e.message << '\n';
  out << "the script did not run: " << script.errors.size() << " bad line" << (script.errors.size() == 1 ? "" : "s")
      << '\n';
  Outcome outcome;
  outcome.stopped = true;
  if (!script.errors.empty()) outcome.first_bad_line = script.errors.front().line;
  print_summary(outcome, out);
  return outcome;
}

Outcome Runner::run(const Script& script) {
  if (!script.ok()) return report_bad_script(script, out_);
  // Must be zero while the events are counted, since events_this_run drops that many from the
  // front. If the log already holds 12 events, the count becomes 12 and later calls start with the
  // thirteenth.
  events_before_ = 0;
  events_before_ = events_this_run().size();
  Outcome outcome;
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    const Step& step = script.steps[i];
    try {
      const Result result = execute(step.command);
      // A step that only acts returns done, which is neither passed nor failed: it prints nothing
      // and is not counted.
      if (result.kind == Result::Kind::passed) {
        ++outcome.passed;
        out_ << "ok line " << step.line << ": " << step.source << '\n';
      } else if (result.kind == Result::Kind::failed) {
        // A failed expectation is counted and the script goes on, while a StepError below ends it.
        ++outcome.failed;
        if (outcome.first_bad_line == 0) outcome.first_bad_line = step.line;
        out_ << "FAIL line " << step.line << ": " << step.source << ": found " << result.found << '\n';
      }
    } catch (const StepError& e) {
      out_ << "error line " << step.line << ": " << step.source << ": " << e.reason << '\n';
      // The steps after this one: an error at index 3 of 10 steps leaves 6 that did not run.
      const std::size_t left = script.steps.size() - i - 1;
      if (left > 0) out_ << "stopped: " << left << " later command" << (left == 1 ? "" : "s") << " did not run\n";
      outcome.stopped = true;
      if (outcome.first_bad_line == 0) outcome.first_bad_line = step.line;
      break;
    }
  }
  print_summary(outcome, out_);
  return outcome;
}

// The overload of run_step is chosen by the type the command holds, so a new command type without
// a matching overload does not compile.
Runner::Result Runner::execute(const Command& command) {
  return std::visit([this](const auto& step) { return run_step(step); }, command);
}

// ---------------------------------------------------------------- time

Runner::Result Runner::run_step(const Wait& step) {
  engine_.frames(static_cast<int>(frames_for(step.seconds, engine_.frame_time())));
  return Result::done();
}

Runner::Result Runner::run_step(const Frames& step) {
  engine_.frames(step.count);
  return Result::done();
}

// ---------------------------------------------------------------- input

Runner::Result Runner::run_step(const Press& step) {
  Object& object = object_at(engine_.world(), step.path);
  auto& button = typed_component<ui::Button>(object, "Button");
  // The button's state is checked before any tap, so the message gives the real cause and not just
  // a tap that clicked nothing.
  if (!object.active_in_hierarchy()) throw StepError{"button " + quote(object.path()) + " is " + inactive_reason(object)};
  if (!button.enabled()) throw StepError{"the Button on " + quote(object.path()) + " is disabled"};
  if (!button.interactable) throw StepError{"button " + quote(object.path()) + " is not interactable"};
  ui::UiSystem* ui = engine_.world().service<ui::UiSystem>();
  if (!ui || !ui::root_canvas(object)) {
    // Not laid out on a screen (a scene built in code): nothing can cover it.
    button.click();
    return Result::done();
  }
  // A finger's tap at the button's centre, so a panel drawn over it takes the tap instead.
  const glm::vec2 centre = ui::screen_rect(object).center();
  Object* hit = ui->hit_test(centre);
  bool reaches = false;
  // The hit may be something inside the button, such as its label, so the search goes up from the
  // hit to its ancestors. A panel lying over the button is not below it in the tree and so does
  // not count.
  for (const Object* o = hit; o && !reaches; o = o->parent()) reaches = o == &object;
  if (!reaches) {
    throw StepError{"a tap at the centre of " + quote(object.path()) + " lands on " +
                    (hit ? quote(hit->path()) : std::string("nothing that takes touches"))};
  }
  // Pressed at the same point that was just tested, through the UI system and not on the button
  // directly, so the click takes the way a touch does.
  if (!ui->press(centre)) throw StepError{"the tap on " + quote(object.path()) + " did not click it"};
  return Result::done();
}

Runner::Result Runner::run_step(const Call& step) {
  Object& object = object_at(engine_.world(), step.path);
  const TypeInfo* type = nullptr;
  Component& component = component_of(object, step.component, &type);
  const OpInfo* op = type->op(step.op);
  if (!op) throw StepError{step.component + " has no operation " + quote(step.op)};
  BoundArg arg;
  try {
    // Thrown inside the try so that a missing argument gets the same message as a bad one, with
    // the operation and the kind it takes.
    if (!step.arg && op->arg != ArgKind::none) throw FieldError("missing");
    RunContext context(engine_.world());
    arg = read_bound_arg(op->arg, argument_json(op->arg, step.arg), context);
  } catch (const FieldError& e) {
    throw StepError{"argument of " + step.component + "." + step.op + ": " + e.what() + " (it takes " +
                    arg_kind_name(op->arg) + ")"};
  }
  // A bot's call is no player's input, but the rerun of a catch has to make it too.
  if (auto* recorder = engine_.world().service<CatchRecorder>()) recorder->note_call(step.path, step.component, step.op, step.arg);
  // Comes after the argument has been read and the call has been noted, so a bad argument leaves
  // the component untouched and unrecorded.
  op->call(component, arg);
  return Result::done();
}

// As the window's key does: the topmost on-screen button that answers the action.
Runner::Result Runner::run_step(const Key& step) {
  ShortcutAction action = ShortcutAction::context;
  if (step.action == "run") action = ShortcutAction::run;
  if (step.action == "pause") action = ShortcutAction::pause;
  // Asked separately from the press so that the two failures can be told apart: no button answers
  // the action, or one does and the press still clicked nothing.
  if (!shortcut_target(engine_.world(), action)) {
    throw StepError{"no button on the screen answers the " + step.action + " key"};
  }
  if (!press_shortcut(engine_.world(), action)) throw StepError{"the " + step.action + " key clicked nothing"};
  return Result::done();
}

Runner::Result Runner::run_step(const Type& step) {
  Object& object = object_at(engine_.world(), step.path);
  auto* field = object.get_component<ui::InputField>();
  if (!field) throw StepError{"no InputField on " + quote(step.path)};
  if (!object.active_in_hierarchy()) throw StepError{"the field " + quote(step.path) + " is not active"};
  // The text is set before the edit ends, so whatever end_edit sets off finds the new text in the
  // field.
  field->set_text(step.text);
  field->end_edit();
  return Result::done();
}

Runner::Result Runner::run_step(const HoldJoystick& step) {
  Joystick* joystick = engine_.world().find_first<Joystick>();
  if (!joystick) throw StepError{"no active Joystick in the scene"};
  // The frames below may destroy the joystick, for example by changing the scene. A Ref can be
  // tested afterwards, while the plain pointer would be left dangling.
  const Ref<Joystick> held = joystick;
  // A switched-off joystick ignores the hold, as it ignores a finger; the frames still run.
  held->hold({step.x, step.y});
  engine_.frames(static_cast<int>(frames_for(step.seconds, engine_.frame_time())));
  // The frames may have changed the scene; a joystick gone with it has nothing to release.
  if (held) held->release();
  return Result::done();
}

Runner::Result Runner::run_step(const Turn& step) {
  Object* player = engine_.world().find_with_tag("Player");
  if (!player) throw StepError{"no active object tagged \"Player\""};
  Transform& body = player->transform();
  // Multiplied from the left, so the body turns about its parent's vertical axis, whatever its own
  // tilt. The turn adds to the present heading: "turn 90" twice makes half a circle.
  body.local_rotation = glm::angleAxis(glm::radians(step.yaw_degrees), glm::vec3(0, 1, 0)) * body.local_rotation;
  // A player without the main camera below it still turns; the pitch is then left out without an
  // error.
  if (Object* camera = player->find_descendant(kMainCameraName)) {
    Transform& head = camera->transform();
    // Pitch about the camera's own X axis, so it tilts the view however the body is turned.
    head.local_rotation = head.local_rotation * glm::angleAxis(glm::radians(step.pitch_degrees), glm::vec3(1, 0, 0));
  }
  return Result::done();
}

// ---------------------------------------------------------------- preferences

Runner::Result Runner::run_step(const PrefSetInt& step) {
  engine_.prefs().set_int(step.key, step.value);
  // The recorder is optional. When there is one, it is told of the change, as in the other two
  // commands that write preferences, since this write comes from the script and not from play.
  if (auto* recorder = engine_.world().service<CatchRecorder>()) recorder->note_pref_int(step.key, step.value);
  return Result::done();
}

Runner::Result Runner::run_step(const PrefSetString& step) {
  engine_.prefs().set_string(step.key, step.text);
  if (auto* recorder = engine_.world().service<CatchRecorder>()) recorder->note_pref_text(step.key, step.text);
  return Result::done();
}

Runner::Result Runner::run_step(const PrefDelete& step) {
  engine_.prefs().delete_key(step.key);
  if (auto* recorder = engine_.world().service<CatchRecorder>()) recorder->note_pref_delete(step.key);
  return Result::done();
}

Runner::Result Runner::run_step(const ExpectPrefInt& step) {
  const std::optional<PrefEntry> entry = stored(engine_.prefs(), step.key);
  // The kind has to fit as well as the value: a stored string "5" fails an expected int 5, and so
  // does a missing key, which is a failed expectation and not an error.
  const bool ok = entry && entry->kind == PrefKind::integer && entry->int_value == step.value;
  return Result::check(ok, describe(entry));
}

Runner::Result Runner::run_step(const ExpectPrefString& step) {
  const std::optional<PrefEntry> entry = stored(engine_.prefs(), step.key);
  const bool ok = entry && entry->kind == PrefKind::text && entry->text_value == step.text;
  return Result::check(ok, describe(entry));
}

// ---------------------------------------------------------------- scenes

Runner::Result Runner::run_step(const Load& step) {
  const std::vector<std::string> problems = load_scene_now(engine_.world(), step.scene);
  if (problems.empty()) return Result::done();
  std::string reason = "the scene was refused: " + problems.front();
  // The first problem is given in full and the rest as a number: three problems end in "and 2 more
  // problems, logged".
  if (problems.size() > 1) reason += " (and " + std::to_string(problems.size() - 1) + " more problems, logged)";
  throw StepError{reason};
}

Runner::Result Runner::run_step(const ExpectScene& step) {
  const SceneInfo& scene = engine_.world().scene();
  return Result::check(scene_is(scene, step.scene), describe(scene));
}

// ---------------------------------------------------------------- objects

Runner::Result Runner::run_step(const ExpectActive& step) {
  const Object& object = object_at(engine_.world(), step.path);
  // Takes the ancestors into account, unlike the "active" value in the tree dump, which is the
  // object's own flag. An object that does not exist is an error here and does not pass as
  // inactive.
  const bool active = object.active_in_hierarchy();
  return Result::check(active == step.active, active ? "active" : inactive_reason(object));
}

Runner::Result Runner::run_step(const ExpectField& step) {
  Object& object = object_at(engine_.world(), step.path);
  const TypeInfo* type = nullptr;
  const Component& component = component_of(object, step.component, &type);
  const FieldInfo* field = type->field(step.field);
  if (!field) {
    std::string names;
    // Lists the names the type does have, so a misspelt field can be corrected from the message
    // alone.
    for (const FieldInfo& f : type->fields) names += (names.empty() ? "" : ", ") + f.name;
    throw StepError{step.component + " has no field " + quote(step.field) + " (it has: " +
                    (names.empty() ? "none" : names) + ")"};
  }
  const Json actual = field->write(component);
  const Json parsed = Json::parse(step.value, nullptr, false);
  // A value that is not JSON is taken as plain text: 2.5 is compared as a number and [1, 2] as an
  // array, while Hall becomes the string "Hall".
  const Json expected = parsed.is_discarded() ? Json(step.value) : parsed;
  // A text field compared with a word that happens to read as JSON ("100", "true").
  const bool ok = json_matches(actual, expected) || (actual.is_string() && actual == Json(step.value));
  return Result::check(ok, actual.dump());
}

Runner::Result Runner::run_step(const ExpectText& step) {
  Object& object = object_at(engine_.world(), step.path);
  const auto& text = typed_component<ui::Text>(object, "Text");
  return Result::check(text.text == step.text, quote(text.text));
}

// ---------------------------------------------------------------- analytics

std::vector<std::string> Runner::events_this_run() const {
  std::vector<std::string> names;
  World& world = engine_.world();
  // The analytics kept in memory are asked first and the log file is read only without them, so no
  // event is taken from both.
  if (const auto* memory = world.service<MemoryAnalytics>()) {
    names = memory->events;
  } else if (const auto* log = world.service<EventLogAnalytics>()) {
    std::string error;
    for (EventRecord& record : read_event_log(log->path(), &error)) names.push_back(std::move(record.name));
  }
  // A house started from the command line keeps its events until the menu initialises the
  // analytics; they were sent all the same.
  if (const auto* analytics = world.service<Analytics>()) {
    names.insert(names.end(), analytics->kept().begin(), analytics->kept().end());
  }
  // Drops the events that were there before the script began: with 12 of those and 15 names, the
  // last 3 remain. The smaller of the two numbers is used because erasing past the end of the list
  // is undefined.
  names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(std::min(events_before_, names.size())));
  return names;
}

Runner::Result Runner::run_step(const ExpectEvent& step) {
  const std::vector<std::string> names = events_this_run();
  // An event counts wherever it came in this run, so neither the order nor the number of times is
  // checked, and an earlier expect does not use it up.
  const bool ok = std::find(names.begin(), names.end(), step.name) != names.end();
  std::string found;
  for (const std::string& name : names) found += (found.empty() ? "" : ", ") + quote(name);
  return Result::check(ok, found.empty() ? "no events this run" : found);
}

// ---------------------------------------------------------------- moving the player

namespace {

// Close enough to a walk's corner to turn for the next one: well inside a cell, and more
// than a running frame's step, so the walker never circles a point.
constexpr float kReach = 0.2f;
// A walker that makes less way than this in a second of frames is stuck (a shut door, a
// piece of furniture the plan did not draw).
constexpr float kLeastWayPerSecond = 0.25f;

// Leaves out the height, so a walker whose origin lies above or below a corner can still reach it.
float flat_distance(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

std::string where(glm::vec3 p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", p.x, p.z);
  return text;
}

}  // namespace

Runner::Result Runner::run_step(const Place& step) {
  Object& object = object_at(engine_.world(), step.path);
  const Object& spot = object_at(engine_.world(), step.spot);
  // Moves the object at once and takes over only the position; the object keeps the way it was
  // facing.
  object.transform().set_position(spot.transform().position());
  // A push under way would carry the player on from the new place.
  if (auto* mover = object.get_component<CharacterMover>()) mover->set_knock_back(glm::vec3(0.0f));
  return Result::done();
}

// Walks in a straight line to one point by facing it and holding the joystick forward, a frame at
// a time. Returns true once the player is within kReach, and false when it makes too little way.
bool Runner::walk_leg(Object& player, glm::vec3 point) {
  Joystick* joystick = engine_.world().find_first<Joystick>();
  if (!joystick) throw StepError{"no active Joystick in the scene"};
  const Ref<Joystick> held = joystick;
  const Ref<Object> walker = &player;
  // About one second of frames: 60 at 1/60 and 1 at a frame time of 1. It must not be 0, because
  // the loop divides by it.
  const int frames_per_check = std::max(1, static_cast<int>(std::lround(1.0 / engine_.frame_time())));
  float last = flat_distance(player.transform().position(), point);
  for (int frame = 1; walker && flat_distance(walker->transform().position(), point) > kReach; ++frame) {
    const glm::vec3 here = walker->transform().position();
    // Worked out afresh each frame, so a player pushed aside heads for the point again. The x
    // difference comes first because yaw 0 faces +Z: a point straight along +X gives 90 degrees.
    const float yaw = std::atan2(point.x - here.x, point.z - here.z);
    walker->transform().local_rotation = glm::angleAxis(yaw, glm::vec3(0, 1, 0));
    if (held) held->hold({0.0f, 1.0f});
    engine_.frames(1);
    if (frame % frames_per_check == 0) {
      const float now = walker ? flat_distance(walker->transform().position(), point) : last;
      // Way is measured as distance gained towards the point, so sliding sideways along a wall
      // hardly counts. From 3.0 to 2.9 in one check gains 0.1, less than 0.25, and the leg is
      // given up.
      if (last - now < kLeastWayPerSecond) {
        if (held) held->release();
        return false;
      }
      last = now;
    }
  }
  if (held) held->release();
  return static_cast<bool>(walker);
}

Runner::Result Runner::run_step(const WalkTo& step) {
  World& world = engine_.world();
  Object* player = world.find_with_tag("Player");
  if (!player) throw StepError{"no active object tagged \"Player\""};
  // Read once before the walk, so a spot that moves meanwhile is not followed.
  const glm::vec3 target = object_at(world, step.spot).transform().position();
  const NavigationGrid* grid = world.find_first<NavigationGrid>();
  if (!grid) throw StepError{"the scene has no NavigationGrid (a plan writes one with its \"navigation\" line)"};
  std::string why;
  const auto path = grid->find_path(player->transform().position(), target, &why);
  if (!path) throw StepError{"no way to " + quote(step.spot) + ": " + why};
  // From the centre of the walker's own cell, so the first leg keeps clear of wall corners too.
  std::vector<glm::vec3> legs = *path;
  // The spot itself is the last leg, so the walk ends within kReach of it and there is at least
  // one leg even if the path has no points.
  legs.push_back(target);
  const Ref<Object> walker = player;
  for (const glm::vec3& leg : legs) {
    if (!walker) throw StepError{"the player went away during the walk"};
    if (!walk_leg(*walker, leg)) {
      throw StepError{"stuck at " + where(walker->transform().position()) + " on the way to " + where(leg) +
                      " (" + quote(step.spot) + "): a shut door, something in the way, or a switched-off joystick"};
    }
  }
  return Result::done();
}

// ---------------------------------------------------------------- distances

Runner::Result Runner::run_step(const ExpectNear& step) {
  const Object& a = object_at(engine_.world(), step.path);
  const Object& b = object_at(engine_.world(), step.other);
  const float d = glm::distance(a.transform().position(), b.transform().position());
  // One step serves both near and far, and the limit itself counts as near: two objects exactly 2
  // apart pass "near 2" and fail "far 2". Height counts here, unlike in a walk.
  const bool ok = step.near ? d <= step.distance : d > step.distance;
  char found[48];
  std::snprintf(found, sizeof found, "%.2f apart", static_cast<double>(d));
  return Result::check(ok, found);
}

// ---------------------------------------------------------------- facing

Runner::Result Runner::run_step(const Face& step) {
  Object* player = engine_.world().find_with_tag("Player");
  if (!player) throw StepError{"no active object tagged \"Player\""};
  const glm::vec3 here = player->transform().position();
  const glm::vec3 there = object_at(engine_.world(), step.spot).transform().position();
  // Measured without height, so a spot straight above or below the player is refused too: there is
  // no horizontal direction to turn to.
  if (flat_distance(here, there) < 1e-3f) throw StepError{"the player stands on " + quote(step.spot) + ": no way to face it"};
  // The same yaw as a walk's: a bot that faces a thing after walk-to does not depend on the
  // direction the walk's last leg happened to take.
  player->transform().local_rotation = glm::angleAxis(std::atan2(there.x - here.x, there.z - here.z), glm::vec3(0, 1, 0));
  return Result::done();
}

// ---------------------------------------------------------------- the catch replay

Runner::Result Runner::run_step(const ExpectReplay& step) {
  const auto* recorder = engine_.world().service<CatchRecorder>();
  if (!recorder) throw StepError{"this run has no catch recorder"};
  // Made with this run's own content folder and frame time, so the rerun loads the same scenes and
  // steps by the same amount.
  const CatchRerun rerun = rerun_catch(recorder->recording(), engine_.content_dir(), engine_.frame_time());
  // A rerun that could not be made is a failed expectation, not a broken command: it says why.
  return Result::check(rerun.matches(step.tolerance), rerun.describe());
}

}  // namespace hb::app::sim
