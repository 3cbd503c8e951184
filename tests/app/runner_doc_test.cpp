// docs/scenario-runner.md against the script parser and `housebreak sim --help`: every form in
// the document's command table, with each spelled alternative and optional word, must parse;
// every kind of command the parser makes must come from some row of that table; and the help
// must name each form's leading words as the document spells them. A command added to one and
// not the others, or spelt differently, fails here with the form that disagrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/sim_command.h"
#include "app/sim_script.h"
#include "hb_test_paths.h"

namespace hb::app::sim {
namespace {

namespace fs = std::filesystem;

// Named in Command's order; the size check makes a new command name itself here, and so be
// looked for in the document.
constexpr std::array kCommandNames = {
    "Wait",        "Frames",           "Press",       "Call",       "PrefSetInt",    "PrefSetString", "PrefDelete",
    "HoldJoystick", "Key",             "Turn",        "Load",       "ExpectPrefInt", "ExpectPrefString",
    "ExpectActive", "ExpectField",     "ExpectText",  "ExpectScene", "ExpectEvent",  "Place",
    "WalkTo",      "AdNetworkStep",    "ExpectAdvert", "ExpectNear", "Face",         "Type",
    "ExpectReplay", "InputStep",       "ExpectInput"};
static_assert(kCommandNames.size() == std::variant_size_v<Command>);

// What a placeholder of the table stands for in a line that must parse. A word not listed is
// written as it stands (`int`, `AT`, `on`).
const std::map<std::string, std::string> kSamples = {
    {"SECONDS", "1.5"},       {"N", "2"},          {"PATH", "A/B"},         {"COMPONENT", "Door"},
    {"OPERATION", "Open_Door"}, {"ARG", "3"},       {"TEXT...", "two  words"}, {"NAME...", "House Mode Level Started  1"},
    {"KEY", "Cash"},          {"VALUE", "5"},      {"X", "0.5"},            {"Y", "-0.5"},
    {"YAW", "90"},            {"PITCH", "-10"},    {"INDEX_OR_NAME", "MainMenu"}, {"FIELD", "opened"},
    {"OTHER", "C/D"},         {"DISTANCE", "1.5"}, {"SPOT", "Spots/Larder"}, {"TOLERANCE", "0.05"},
    {"NAME", "W"},            {"DX", "4"},         {"DY", "-3"},            {"DEGREES", "30"}};

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> split_words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<std::string> split_on(const std::string& s, char c) {
  std::vector<std::string> parts;
  std::string part;
  for (char ch : s) {
    if (ch == c) {
      parts.push_back(part);
      part.clear();
    } else {
      part += ch;
    }
  }
  parts.push_back(part);
  return parts;
}

std::string join(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
  return line;
}

// The backticked forms in the first cell of each row of the "Script commands" table, with the
// table's escaped bars read as bars.
std::vector<std::vector<std::string>> documented_forms(const std::string& doc) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream in(doc);
  bool in_section = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("### ")) in_section = line == "### Script commands";
    if (!in_section || !line.starts_with("| `")) continue;
    std::string cell;
    for (std::size_t i = 1; i < line.size() && line[i] != '|'; ++i) {
      if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '|') ++i;
      cell += line[i];
    }
    std::vector<std::string> forms;
    const std::vector<std::string> pieces = split_on(cell, '`');
    for (std::size_t i = 1; i < pieces.size(); i += 2) forms.push_back(pieces[i]);
    rows.push_back(forms);
  }
  return rows;
}

// `expect far ...` takes the arguments of the form before it in its cell.
std::vector<std::string> form_words(const std::vector<std::string>& cell, std::size_t i) {
  std::vector<std::string> words = split_words(cell[i]);
  if (!words.empty() && words.back() == "..." && i > 0) {
    words.pop_back();
    const std::vector<std::string> before = split_words(cell[i - 1]);
    for (std::size_t w = words.size(); w < before.size(); ++w) words.push_back(before[w]);
  }
  return words;
}

std::string sample(const std::string& word) {
  const auto it = kSamples.find(word);
  return it == kSamples.end() ? word : it->second;
}

// Every line the form stands for: each alternative of a|b, an optional [X] left out and given.
std::vector<std::string> expand(const std::vector<std::string>& words) {
  std::vector<std::vector<std::string>> lines = {{}};
  for (const std::string& word : words) {
    std::vector<std::string> choices;
    if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
      choices = {"", sample(word.substr(1, word.size() - 2))};
    } else {
      for (const std::string& alternative : split_on(word, '|')) choices.push_back(sample(alternative));
    }
    std::vector<std::vector<std::string>> longer;
    for (const auto& line : lines) {
      for (const std::string& choice : choices) {
        auto next = line;
        if (!choice.empty()) next.push_back(choice);
        longer.push_back(std::move(next));
      }
    }
    lines = std::move(longer);
  }
  std::vector<std::string> result;
  for (const auto& line : lines) result.push_back(join(line));
  return result;
}

// The words a reader types as they stand: up to the first placeholder or optional word.
std::string leading_words(const std::vector<std::string>& words) {
  std::vector<std::string> literal;
  for (const std::string& word : words) {
    const bool placeholder = word.starts_with("[") || word == "..." ||
                             std::any_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    if (placeholder) break;
    literal.push_back(word);
  }
  return join(literal);
}

// The sub-kind of the commands that share a type, so that `input lift` or `ads delay` left out
// of the document is seen too.
std::string kind_of(const Command& command) {
  std::string name = kCommandNames[command.index()];
  if (const auto* ad = std::get_if<AdNetworkStep>(&command)) name += " kind " + std::to_string(static_cast<int>(ad->kind));
  if (const auto* in = std::get_if<InputStep>(&command)) name += " kind " + std::to_string(static_cast<int>(in->kind));
  if (const auto* ex = std::get_if<ExpectInput>(&command)) name += " kind " + std::to_string(static_cast<int>(ex->kind));
  return name;
}

// Every kind the parser can make: the plain commands once, the shared types once per kind.
std::set<std::string> parser_kinds() {
  std::set<std::string> kinds;
  for (const char* name : kCommandNames) kinds.insert(name);
  const auto add_kinds = [&](const char* type, int last) {
    kinds.erase(type);
    for (int k = 0; k <= last; ++k) kinds.insert(std::string(type) + " kind " + std::to_string(k));
  };
  add_kinds("AdNetworkStep", static_cast<int>(AdNetworkStep::Kind::app_state));
  add_kinds("InputStep", static_cast<int>(InputStep::Kind::lift));
  add_kinds("ExpectInput", static_cast<int>(ExpectInput::Kind::warning));
  return kinds;
}

class RunnerDoc : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path doc = fs::path(HB_TEST_DATA_DIR).parent_path().parent_path() / "docs" / "scenario-runner.md";
    rows_ = documented_forms(read_text(doc));
    ASSERT_FALSE(rows_.empty()) << "no \"### Script commands\" table in " << doc;
  }
  std::vector<std::vector<std::string>> rows_;
};

TEST_F(RunnerDoc, EveryDocumentedFormParsesAndEveryCommandKindIsDocumented) {
  std::set<std::string> documented;
  for (const auto& cell : rows_) {
    ASSERT_FALSE(cell.empty()) << "a row of the command table names no command";
    for (std::size_t i = 0; i < cell.size(); ++i) {
      for (const std::string& line : expand(form_words(cell, i))) {
        std::string error;
        const std::optional<Step> step = parse_line(line, 1, &error);
        EXPECT_TRUE(step) << "documented as `" << cell[i] << "`, but \"" << line << "\" does not parse: " << error;
        if (step) documented.insert(kind_of(step->command));
      }
    }
  }
  for (const std::string& kind : parser_kinds()) {
    EXPECT_TRUE(documented.contains(kind)) << "the parser makes " << kind << ", which no row of the table gives";
  }
}

TEST_F(RunnerDoc, TheHelpNamesEveryDocumentedCommandAsTheDocumentSpellsIt) {
  const std::string help = kSimHelp;
  for (const auto& cell : rows_) {
    for (std::size_t i = 0; i < cell.size(); ++i) {
      const std::string words = leading_words(form_words(cell, i));
      EXPECT_NE(help.find(words), std::string::npos) << "`housebreak sim --help` does not name \"" << words << "\"";
    }
  }
}

}  // namespace
}  // namespace hb::app::sim
