// Text entry: the limit counts 16-bit units and never splits a character, the labels follow
// the text, and the edit ends (running on_end_edit) when the player submits or taps elsewhere.
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace hb {
namespace {

using Journal = std::vector<std::string>;

TEST(Utf16Length, CountsSixteenBitUnits) {
  struct Case {
    const char* text;
    int units;
  };
  const Case cases[] = {
      {"", 0},
      {"Guest", 5},
      {"J\xC3\xB6rg", 4},                 // ö: two bytes, one unit
      {"\xE2\x82\xAC", 1},                // €: three bytes, one unit
      {"a\xF0\x9F\x98\x80", 3},           // an emoji beyond the basic plane: two units
      {"\xFF" "a", 2},                    // a stray byte counts once
      {"\xE2\x82", 2},                    // a cut-off sequence: each byte once
  };
  for (const Case& c : cases) EXPECT_EQ(ui::utf16_length(c.text), c.units) << c.text;
}

class InputFieldTest : public test::UiFixture {
 protected:
  InputFieldTest() {
    Object& box = make_rect("NameBox", canvas, {0, 0}, {0, 0}, {0, 0}, {400, 100});
    field = &box.add_component<ui::InputField>();
    field->text_component = &make_rect("Text", box, {0, 0}, {1, 1}, {0, 0}, {0, 0}).add_component<ui::Text>();
    field->placeholder = &make_rect("Hint", box, {0, 0}, {1, 1}, {0, 0}, {0, 0}).add_component<ui::Text>();
    field->on_end_edit.push_back(call(make_probe("Profile"), "Ping"));
  }
  Object& canvas = make_canvas("Canvas");
  ui::InputField* field = nullptr;
};

TEST_F(InputFieldTest, LimitCutsOnACharacterBoundary) {
  field->character_limit = 3;
  field->set_text("Robert");
  EXPECT_EQ(field->text, "Rob");
  field->set_text("ab\xF0\x9F\x98\x80");  // the emoji would need units 3 and 4
  EXPECT_EQ(field->text, "ab");
  field->set_text("a\xF0\x9F\x98\x80");
  EXPECT_EQ(field->text, "a\xF0\x9F\x98\x80");
  field->append("z");
  EXPECT_EQ(field->text, "a\xF0\x9F\x98\x80");  // full
  field->erase_last();
  EXPECT_EQ(field->text, "a");  // the whole emoji goes, not half of it
}

TEST_F(InputFieldTest, LabelsFollowTheTextAndThePlaceholderShowsOnlyWhenEmpty) {
  tw.frames(1);
  EXPECT_TRUE(field->placeholder->enabled());
  field->set_text("Al");
  EXPECT_EQ(field->text_component->text, "Al");
  EXPECT_FALSE(field->placeholder->enabled());
  field->text.clear();  // code may write the field directly; the labels catch up next frame
  tw.frames(1);
  EXPECT_EQ(field->text_component->text, "");
  EXPECT_TRUE(field->placeholder->enabled());
}

TEST_F(InputFieldTest, TapFocusesTypingFillsAndTappingElsewhereEndsTheEdit) {
  EXPECT_FALSE(ui.press({200, 50}));  // focusing is not a click
  ASSERT_EQ(ui.focused_field(), field);
  ui.type_text("Mo");
  ui.type_text("x");
  ui.erase_last();
  EXPECT_EQ(field->text, "Mo");
  EXPECT_TRUE(journal.empty());

  ui.press({1000, 800});  // anywhere else
  EXPECT_EQ(ui.focused_field(), nullptr);
  EXPECT_EQ(journal, (Journal{"Profile:Ping"}));
  ui.type_text("ignored");
  EXPECT_EQ(field->text, "Mo");
}

TEST_F(InputFieldTest, SubmitEndsTheEditOnce) {
  ui.press({200, 50});
  ui.type_text("Sam");
  ui.submit();
  ui.submit();
  EXPECT_EQ(journal, (Journal{"Profile:Ping"}));
  EXPECT_FALSE(field->focused());
  EXPECT_EQ(field->text, "Sam");
}

}  // namespace
}  // namespace hb
