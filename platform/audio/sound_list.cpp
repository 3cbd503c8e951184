// Parsing and checking the sound list; every message names the list and the entry.
#include "platform/audio/sound_list.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/core/json_text_check.h"

namespace hb {
namespace {

using Json = nlohmann::json;

// The name becomes a file name, so only a fixed ASCII set passes: "dog_bark2" is accepted,
// "Dog-bark" is not. The empty check has to be there because all_of is true for an empty range.
bool valid_name(const std::string& name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// Reads one element of the "sounds" array into a SoundEntry. It keeps only a reference to the
// JSON, so the parsed document must outlive it; parse() uses it as a temporary while the document
// is still on its stack.
class EntryReader {
 public:
  EntryReader(const Json& j, std::string where) : j_(j), where_(std::move(where)) {}

  // Every refusal of an entry goes through here, so the message starts with the label built in
  // parse(), as in: list.json: sound 3 ("bark"): no "caption".
  [[noreturn]] void fail(const std::string& what) const { throw SoundListError(where_ + ": " + what); }

  std::string text(const char* key) const {
    auto it = j_.find(key);
    if (it == j_.end()) fail(std::string("no \"") + key + "\"");
    if (!it->is_string() || it->get<std::string>().empty()) fail(std::string("\"") + key + "\" must be a non-empty string");
    return it->get<std::string>();
  }

  // A missing key means false, but a key that is present must hold a real boolean: 0, "true" and
  // null are all refused.
  bool flag(const char* key) const {
    auto it = j_.find(key);
    if (it == j_.end()) return false;
    if (!it->is_boolean()) fail(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
  }

  // Checks a whole "sox" recipe and also a single layer of "mix"; being static, it can be handed
  // straight to all_of as the predicate.
  static bool string_array(const Json& a) {
    return a.is_array() && !a.empty() &&
           std::all_of(a.begin(), a.end(), [](const Json& s) { return s.is_string() && !s.get<std::string>().empty(); });
  }

  // Only checks the recipe. Nothing of it is stored in the SoundEntry.
  void check_effect_recipe() const {
    const bool has_sox = j_.contains("sox");
    const bool has_mix = j_.contains("mix");
    // The two flags are equal when both keys are there and when neither is, so one comparison
    // refuses both cases.
    if (has_sox == has_mix) fail("an effect needs exactly one of \"sox\" (segments) or \"mix\" (layers of segments)");
    // The const operator[] of nlohmann::json needs the key to exist, so has_sox must be tested
    // before the lookup.
    if (has_sox && !string_array(j_["sox"])) fail("\"sox\" must be a non-empty array of sox effect strings");
    if (has_mix) {
      const Json& mix = j_["mix"];
      if (!mix.is_array() || mix.size() < 2 || !std::all_of(mix.begin(), mix.end(), string_array))
        fail("\"mix\" must be an array of at least two layers, each a non-empty array of sox effect strings");
    }
  }

  SoundEntry read() const {
    if (!j_.is_object()) fail("must be an object");
    // Runs before the fields are read, so a misspelt required key such as "captoin" is reported as
    // unknown by its own spelling and not as a missing "caption".
    check_keys();
    SoundEntry e;
    e.name = text("name");
    if (!valid_name(e.name)) fail("name \"" + e.name + "\" may use only a-z, 0-9 and _");
    const std::string kind = text("kind");
    if (kind == "effect") {
      e.kind = SoundKind::effect;
      check_effect_recipe();
    } else if (kind == "voice") {
      e.kind = SoundKind::voice;
      e.text = text("text");
    } else {
      fail("kind \"" + kind + "\" is neither \"effect\" nor \"voice\"");
    }
    e.caption = text("caption");
    e.source = text("source");
    e.warning = flag("warning");
    e.music = flag("music");
    return e;
  }

 private:
  // A misspelt optional key ("warnign") would otherwise drop its setting without a word.
  void check_keys() const {
    // A new key has to be added to this table and to the list in the message below; the two are
    // kept in step by hand.
    static constexpr std::string_view kKeys[] = {"name", "kind", "caption", "source", "warning", "music", "text",
                                                 "voice", "pitch", "speed", "sox", "mix", "post"};
    for (const auto& [key, value] : j_.items()) {
      if (std::find(std::begin(kKeys), std::end(kKeys), key) == std::end(kKeys)) {
        fail("unknown key \"" + key + "\" (keys: name, kind, caption, source, warning, music, text, voice, pitch, "
             "speed, sox, mix, post)");
      }
    }
  }

  const Json& j_;
  std::string where_;
};

}  // namespace

std::string shown_caption(const SoundEntry& entry) { return "[" + entry.source + "] " + entry.caption; }

SoundList SoundList::parse(std::string_view json_text, std::string_view where) {
  if (std::optional<JsonTextProblem> bad = check_json_text(json_text)) {
    throw SoundListError(std::string(where) + ":" + std::to_string(bad->line) + ":" + std::to_string(bad->column) +
                         ": " + bad->slashed_path() + ": " + bad->message);
  }
  Json j;
  try {
    // Reached only when check_json_text found no problem, so its message with line, column and
    // path wins over the parser's own.
    j = Json::parse(json_text);
  } catch (const Json::parse_error& e) {
    throw SoundListError(std::string(where) + ":" + json_syntax_message(e.what(), e.byte, json_text));
  } catch (const Json::exception& e) {
    throw SoundListError(std::string(where) + ": " + e.what());
  }
  // contains() must come before the lookup: on a non-const object operator[] would insert a null
  // "sounds" instead of reporting it missing.
  if (!j.is_object() || !j.contains("sounds") || !j["sounds"].is_array())
    throw SoundListError(std::string(where) + ": expected an object with a \"sounds\" array");
  SoundList list;
  const Json& sounds = j["sounds"];
  for (std::size_t i = 0; i < sounds.size(); ++i) {
    // Entries are counted from 0 in messages. The name is added only after its type is checked,
    // because the entry has not been validated yet at this point.
    std::string label = std::string(where) + ": sound " + std::to_string(i);
    if (sounds[i].is_object() && sounds[i].contains("name") && sounds[i]["name"].is_string())
      label += " (\"" + sounds[i]["name"].get<std::string>() + "\")";
    SoundEntry e = EntryReader(sounds[i], label).read();
    // Looked up before the entry is added, so it can only match an earlier one. The message
    // therefore points at the second use of the name.
    if (list.find(e.name)) throw SoundListError(label + ": the name is used twice");
    list.entries_.push_back(std::move(e));
  }
  return list;
}

SoundList SoundList::load(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as they are on disk, so that positions in error messages are not
  // shifted by newline translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SoundListError(file.string() + ": cannot open the sound list");
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return parse(text, file.string());
}

// Exact, linear search. The pointer leads into the list's own vector, so it lasts no longer than
// the list; nullptr means no sound has that name.
const SoundEntry* SoundList::find(std::string_view name) const {
  auto it = std::find_if(entries_.begin(), entries_.end(), [name](const SoundEntry& e) { return e.name == name; });
  return it == entries_.end() ? nullptr : &*it;
}

}  // namespace hb
