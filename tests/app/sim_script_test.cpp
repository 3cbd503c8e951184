// The scenario script parser: every command's form, the rest-of-line texts, comments, and
// bad lines reported with their line numbers.
#include "app/sim_script.h"

#include <gtest/gtest.h>

namespace hb::app::sim {
namespace {

// The expected command is compared as a whole, so a line has to give the right kind of command as
// well as the right values.
struct GoodLine {
  const char* line;
  Command expected;
};

class ParseGoodLine : public ::testing::TestWithParam<GoodLine> {};

// The 7 is an arbitrary line number handed to the parser. It must come back in the step, because
// reports take their line numbers from there.
TEST_P(ParseGoodLine, GivesItsCommand) {
  std::string error;
  const std::optional<Step> step = parse_line(GetParam().line, 7, &error);
  ASSERT_TRUE(step) << error;
  EXPECT_EQ(step->line, 7);
  EXPECT_EQ(step->command, GetParam().expected) << GetParam().line;
}

// The parser leaves meaning to the runner: a call's argument stays the text "3", and no argument
// is nullopt. A scene is either an index with an empty name or a name without an index. In "pref
// set string Name  Big  Bob " the outer blanks are dropped and the inner two kept. Near and far
// share one command, told apart by the bool. InputStep takes a name, four numbers and the seconds,
// so "input key W 1.5" has four zeros before 1.5.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, ParseGoodLine,
    ::testing::Values(
        GoodLine{"wait 1.5", Wait{1.5}}, GoodLine{"wait 0", Wait{0}}, GoodLine{"frames 3", Frames{3}},
        GoodLine{"frames 0", Frames{0}}, GoodLine{"press HUD/Pause", Press{"HUD/Pause"}},
        GoodLine{"call Menu MenuController OnPlay", Call{"Menu", "MenuController", "OnPlay", std::nullopt}},
        GoodLine{"call HUD/Player Game_controller Switch_Weapon 3",
                 Call{"HUD/Player", "Game_controller", "Switch_Weapon", "3"}},
        GoodLine{"call Form InputField set_text two  words", Call{"Form", "InputField", "set_text", "two  words"}},
        GoodLine{"pref set int Cash -250", PrefSetInt{"Cash", -250}},
        GoodLine{"pref set int Cash 2147483647", PrefSetInt{"Cash", 2147483647}},
        GoodLine{"pref set string Name  Big  Bob ", PrefSetString{"Name", "Big  Bob"}},
        GoodLine{"pref set string Empty", PrefSetString{"Empty", ""}},
        GoodLine{"pref delete Cash", PrefDelete{"Cash"}},
        GoodLine{"joystick 0 1 2.5", HoldJoystick{0.0f, 1.0f, 2.5}},
        GoodLine{"joystick -1 -0.5 0", HoldJoystick{-1.0f, -0.5f, 0.0}},
        GoodLine{"key context", Key{"context"}}, GoodLine{"key pause", Key{"pause"}},
        GoodLine{"turn 90", Turn{90.0f, 0.0f}}, GoodLine{"turn -45 10", Turn{-45.0f, 10.0f}},
        GoodLine{"load 3", Load{{3, ""}}}, GoodLine{"load CityMode", Load{{std::nullopt, "CityMode"}}},
        GoodLine{"expect pref int XP 40", ExpectPrefInt{"XP", 40}},
        GoodLine{"expect pref string LastTime 2026-01-01T09:00:00.0000000+00:00",
                 ExpectPrefString{"LastTime", "2026-01-01T09:00:00.0000000+00:00"}},
        GoodLine{"expect active HUD/Pause true", ExpectActive{"HUD/Pause", true}},
        GoodLine{"expect active HUD/Pause false", ExpectActive{"HUD/Pause", false}},
        GoodLine{"expect field Hall/Door1 Door locked true", ExpectField{"Hall/Door1", "Door", "locked", "true"}},
        GoodLine{"expect field P Transform-ish position [1, 2.5, 3]",
                 ExpectField{"P", "Transform-ish", "position", "[1, 2.5, 3]"}},
        GoodLine{"expect text HUD/Cash $ 1,000", ExpectText{"HUD/Cash", "$ 1,000"}},
        GoodLine{"expect scene 0", ExpectScene{{0, ""}}},
        GoodLine{"expect near Dog Player 1.5", ExpectNear{"Dog", "Player", 1.5f, true}},
        GoodLine{"expect far Bus \"Yard/Cat\" 4", ExpectNear{"Bus", "Yard/Cat", 4.0f, false}},
        GoodLine{"expect scene MainMenu", ExpectScene{{std::nullopt, "MainMenu"}}},
        // Event names keep their two blanks before the number.
        GoodLine{"expect event House Mode Level Started  3", ExpectEvent{"House Mode Level Started  3"}},
        GoodLine{"place Player AT Spots/Larder", Place{"Player", "Spots/Larder"}},
        GoodLine{"place \"Big Box\" AT \"Spots/By the door\"", Place{"Big Box", "Spots/By the door"}},
        GoodLine{"walk-to Spots/Larder # round the corner", WalkTo{"Spots/Larder"}},
        GoodLine{"face Valuables/CashTin", Face{"Valuables/CashTin"}},
        GoodLine{"type Menu/CreateProfile/Panel/NameField Robin  Hood", Type{"Menu/CreateProfile/Panel/NameField", "Robin  Hood"}},
        // Blanks and tabs around words, a trailing comment, a CR from a Windows editor.
        GoodLine{"\t frames\t2   # two frames\r", Frames{2}},
        GoodLine{"press \"Canvas (1)/Play Button\"", Press{"Canvas (1)/Play Button"}},
        // Texts run to the end of the line, '#' and quotes included.
        GoodLine{"expect text HUD/Rank #1 \"Pro\" # not a comment", ExpectText{"HUD/Rank", "#1 \"Pro\" # not a comment"}},
        GoodLine{"expect text HUD/Note \"unclosed", ExpectText{"HUD/Note", "\"unclosed"}},
        // Raw input through the player's controls, and what it did.
        GoodLine{"input key Shift+Tab", InputStep{InputStep::Kind::key, "Shift+Tab"}},
        GoodLine{"input key W 1.5", InputStep{InputStep::Kind::key, "W", 0, 0, 0, 0, 1.5}},
        GoodLine{"input pad Start", InputStep{InputStep::Kind::pad, "Start"}},
        GoodLine{"input drag 100 -50", InputStep{InputStep::Kind::drag, "", 100, -50}},
        GoodLine{"input stick right -1 0.5 2", InputStep{InputStep::Kind::stick, "right", -1, 0.5f, 0, 0, 2}},
        GoodLine{"input finger 1560 820 80 0 0.1", InputStep{InputStep::Kind::finger, "", 1560, 820, 80, 0, 0.1}},
        GoodLine{"input lift", InputStep{InputStep::Kind::lift}},
        GoodLine{"expect focus none", ExpectInput{ExpectInput::Kind::focus, "none"}},
        GoodLine{"expect volume Menu/Music 0.45", ExpectInput{ExpectInput::Kind::volume, "Menu/Music", 0.45f}},
        GoodLine{"expect yaw Player -57", ExpectInput{ExpectInput::Kind::yaw, "Player", -57}},
        GoodLine{"expect pitch Player/MainCamera 6", ExpectInput{ExpectInput::Kind::pitch, "Player/MainCamera", 6}},
        GoodLine{"expect joystick 0.5 0", ExpectInput{ExpectInput::Kind::joystick, "", 0.5f, 0}},
        GoodLine{"expect caption [Owner] Hey! Who are you?", ExpectInput{ExpectInput::Kind::caption, "[Owner] Hey! Who are you?"}},
        GoodLine{"expect warning [Dog] barks", ExpectInput{ExpectInput::Kind::warning, "[Dog] barks"}}));

// Lines without a command make no step but still count, so the two steps keep the numbers 3 and 5
// of the text, the ones an editor shows.
TEST(ParseScript, SkipsBlankAndCommentLinesAndKeepsLineNumbers) {
  const Script script = parse_script("# setup\n\nframes 1\r\n   # indented comment\nwait 2 # two seconds\n");
  ASSERT_TRUE(script.ok());
  // Stops the test here if the size is wrong, because the lines below index into the vector.
  ASSERT_EQ(script.steps.size(), 2u);
  EXPECT_EQ(script.steps[0].line, 3);
  // The text has "\r\n" after this command. The carriage return must not stay in the source, which
  // is what the report prints.
  EXPECT_EQ(script.steps[0].source, "frames 1");
  EXPECT_EQ(script.steps[1].line, 5);
  EXPECT_EQ(script.steps[1].source, "wait 2");  // the report leaves the comment out
}

TEST(ParseScript, AByteOrderMarkAtTheStartIsNoCommand) {
  // The literal is split after \xBF on purpose. A hex escape takes in as many hex digits as
  // follow, so the "f" of "frames" would otherwise become part of it.
  const Script script = parse_script("\xEF\xBB\xBF" "frames 1\nframes 2\n");
  ASSERT_TRUE(script.ok()) << script.errors.front().message;
  ASSERT_EQ(script.steps.size(), 2u);
  EXPECT_EQ(script.steps[0].line, 1);
  // The mark is left out of the source as well as the command, so the report shows the line as it
  // was typed.
  EXPECT_EQ(script.steps[0].source, "frames 1");
  // Anywhere else the same bytes are text of the line, and no command starts with them.
  EXPECT_FALSE(parse_script("frames 1\n\xEF\xBB\xBF" "frames 2\n").ok());
}

// A script without commands is valid: it has no steps and no errors. That holds for an empty text
// and for one made of blank lines.
TEST(ParseScript, EmptyTextHasNoSteps) {
  EXPECT_TRUE(parse_script("").steps.empty());
  EXPECT_TRUE(parse_script("").ok());
  EXPECT_TRUE(parse_script("\n\n").ok());
}

// Only a part of the message is given, so the wording around it may change without breaking a
// case. The part should still be specific enough to show which rule refused the line.
struct BadLine {
  const char* line;
  const char* message_part;
};

class ParseBadLine : public ::testing::TestWithParam<BadLine> {};

// A refused line gives an empty optional and fills in the error. Both are checked, since a refusal
// for the wrong reason would otherwise pass unnoticed.
TEST_P(ParseBadLine, IsReportedWithWhatIsWrong) {
  std::string error;
  EXPECT_FALSE(parse_line(GetParam().line, 1, &error));
  EXPECT_NE(error.find(GetParam().message_part), std::string::npos) << GetParam().line << " gave: " << error;
}

// A wrong number of words is answered with the usage in backquotes, a bad word with that word in
// quotes, and a value out of range with its limit. Limits are tested from outside: 2147483648 is
// one more than a 32-bit integer holds. In "call A B # C" the comment is cut off first, so the
// operation is missing. "nan" is refused although C's number parsing accepts it, and the AT of
// place must be in capitals.
INSTANTIATE_TEST_SUITE_P(
    Mistakes, ParseBadLine,
    ::testing::Values(BadLine{"expect near Dog Player", "`expect near PATH OTHER_PATH DISTANCE`"},
                      BadLine{"expect far Dog Player -1", "cannot be negative"},
                      BadLine{"jump 3", "unknown command \"jump\""}, BadLine{"wait", "`wait SECONDS`"},
                      BadLine{"wait 1 2", "`wait SECONDS`"}, BadLine{"wait soon", "\"soon\" is not a number"},
                      BadLine{"wait -1", "cannot be negative"}, BadLine{"wait nan", "is not a number"},
                      BadLine{"wait 1e9", "at most 86400"}, BadLine{"frames 2.5", "not a whole number"},
                      BadLine{"frames -1", "0..10000000"}, BadLine{"press", "`press PATH`"},
                      BadLine{"press \"HUD/Pause", "not closed"}, BadLine{"press A B", "`press PATH`"},
                      BadLine{"call A B", "`call PATH COMPONENT OPERATION [ARG]`"},
                      BadLine{"call A B # C", "`call PATH COMPONENT OPERATION [ARG]`"},
                      BadLine{"pref set int Cash lots", "\"lots\" is not a whole number"},
                      BadLine{"pref set int Cash 2147483648", "does not fit a 32-bit integer"},
                      BadLine{"pref set int Cash", "`pref set int KEY VALUE`"},
                      BadLine{"pref set float Cash 1", "`pref set int KEY VALUE`"},
                      BadLine{"pref delete", "`pref delete KEY`"}, BadLine{"pref set string", "KEY TEXT..."},
                      BadLine{"joystick 2 0 1", "X must be within -1..1"},
                      BadLine{"joystick 0 -1.5 1", "Y must be within -1..1"},
                      BadLine{"joystick 0 1", "`joystick X Y SECONDS`"}, BadLine{"turn", "`turn YAW_DEGREES"},
                      BadLine{"key jump", "a key is context, run or pause, found \"jump\""},
                      BadLine{"key", "`key context|run|pause`"},
                      BadLine{"turn left", "\"left\" is not a number"}, BadLine{"turn 1 2 3", "`turn YAW_DEGREES"},
                      BadLine{"load", "`load INDEX_OR_NAME`"}, BadLine{"load -1", "a build index is 0 or more"},
                      BadLine{"expect", "unknown expectation \"\""},
                      BadLine{"expect colour X red", "unknown expectation \"colour\""},
                      BadLine{"expect pref int XP", "`expect pref int KEY VALUE`"},
                      BadLine{"expect pref bool XP 1", "`expect pref int KEY VALUE`"},
                      BadLine{"expect active HUD yes", "expected true or false, found \"yes\""},
                      BadLine{"expect active HUD", "`expect active PATH true|false`"},
                      BadLine{"expect field A B C", "`expect field PATH COMPONENT FIELD VALUE`"},
                      BadLine{"expect text", "`expect text PATH TEXT...`"},
                      BadLine{"expect scene", "`expect scene INDEX_OR_NAME`"},
                      BadLine{"expect event", "`expect event NAME`"},
                      BadLine{"place Player Spots/Larder", "`place PATH AT SPOT_PATH`"},
                      BadLine{"place Player at Spots/Larder", "found \"at\" for AT"},
                      BadLine{"walk-to", "`walk-to SPOT_PATH`"},
                      BadLine{"walk-to A B", "`walk-to SPOT_PATH`"},
                      BadLine{"face", "`face SPOT_PATH`"},
                      BadLine{"input", "`input key|pad|drag|stick|finger|lift ...`"},
                      BadLine{"input tap 1 2", "unknown input \"tap\""},
                      BadLine{"input key", "`input key NAME [SECONDS]`"},
                      BadLine{"input key W -1", "cannot be negative"},
                      BadLine{"input stick middle 0 0 1", "a stick is left or right"},
                      BadLine{"input stick left 2 0 1", "X must be within -1..1"},
                      BadLine{"input drag 1e7 0", "at most 100000 pixels"},
                      BadLine{"input finger 1 2 3 4", "`input finger X Y DX DY SECONDS`"},
                      BadLine{"expect volume Menu/Music loud", "\"loud\" is not a number"},
                      BadLine{"expect focus", "`expect focus PATH|none`"},
                      BadLine{"expect joystick 0 3", "Y must be within -1..1"},
                      BadLine{"expect warning", "`expect warning TEXT...`"}));

TEST(ParseScript, ReportsEveryBadLineWithItsNumberAndRunsNone) {
  const Script script = parse_script("frames 1\nfly away\nwait 1\nframes x\n# fine\nexpect active A maybe\n");
  // Checked with ASSERT because the next lines index into the errors.
  ASSERT_EQ(script.errors.size(), 3u);
  EXPECT_EQ(script.errors[0].line, 2);
  // An error keeps the line's text beside its number, so the report can repeat what was written.
  EXPECT_EQ(script.errors[0].source, "fly away");
  EXPECT_EQ(script.errors[1].line, 4);
  EXPECT_EQ(script.errors[2].line, 6);
  EXPECT_FALSE(script.ok());
}

// Separates commands that check something from those that change something. The script alternates
// on purpose: frames and pref delete act on the engine, expect scene and expect text only compare,
// and a function that gave one answer for all of them would fail here.
TEST(ParseScript, ExpectationsAreTold) {
  const Script script = parse_script("frames 1\nexpect scene 0\nexpect text A b\npref delete K\n");
  ASSERT_EQ(script.steps.size(), 4u);
  EXPECT_FALSE(is_expectation(script.steps[0].command));
  EXPECT_TRUE(is_expectation(script.steps[1].command));
  EXPECT_TRUE(is_expectation(script.steps[2].command));
  EXPECT_FALSE(is_expectation(script.steps[3].command));
}

}  // namespace
}  // namespace hb::app::sim
