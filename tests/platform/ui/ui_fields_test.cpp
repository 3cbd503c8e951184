// Scene values of the UI types: enums are written as words, and a wrong word is refused with
// the accepted ones; fills added to every frame stop at full.
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace hb {
namespace {

class NoAssets : public LoadContext {
 public:
  Object& resolve_object(std::string_view path) override { throw FieldError("no object " + std::string(path)); }
  std::shared_ptr<const Asset> resolve_asset(std::type_index, std::string_view name) override {
    throw FieldError("no asset " + std::string(name));
  }
};

class UiFieldsTest : public test::UiFixture {
 protected:
  void set(Component& c, const char* type, const char* field, const Json& value) {
    Registry::instance().find(type)->field(field)->read(c, value, context);
  }
  NoAssets context;
  Object& canvas = make_canvas("Canvas");
};

TEST_F(UiFieldsTest, EnumsReadAndWriteAsWords) {
  auto& image = canvas.add_component<ui::Image>();
  set(image, "Image", "fill_method", "radial");
  EXPECT_EQ(image.fill_method, ui::FillMethod::radial);
  auto& text = canvas.add_component<ui::Text>();
  set(text, "Text", "alignment", "lower_right");
  EXPECT_EQ(text.alignment, ui::TextAlignment::lower_right);
  EXPECT_EQ(describe_fields(text)["alignment"], "lower_right");
  EXPECT_EQ(ui::alignment_fraction(ui::TextAlignment::lower_right), glm::vec2(1, 1));
  EXPECT_EQ(ui::alignment_fraction(ui::TextAlignment::upper_center), glm::vec2(0.5f, 0));
}

TEST_F(UiFieldsTest, AWrongWordNamesTheAcceptedOnes) {
  auto& image = canvas.add_component<ui::Image>();
  try {
    set(image, "Image", "fill_method", "circular");
    FAIL() << "accepted";
  } catch (const FieldError& e) {
    EXPECT_STREQ(e.what(),
                 "expected one of \"none\" \"horizontal\" \"vertical\" \"radial\", found \"circular\"");
  }
  EXPECT_THROW(set(image, "Image", "fill_method", 2), FieldError);
  EXPECT_EQ(image.fill_method, ui::FillMethod::none);  // a refused value changes nothing
}

TEST_F(UiFieldsTest, FillStopsAtFullAndEmpty) {
  auto& bar = canvas.add_component<ui::Image>();
  bar.fill_method = ui::FillMethod::horizontal;
  bar.set_fill_amount(0.0f);
  for (int frame = 0; frame < 300; ++frame) bar.set_fill_amount(bar.fill_amount + 0.2375f / 60.0f);
  EXPECT_EQ(bar.fill_amount, 1.0f);
  bar.set_fill_amount(-3.0f);
  EXPECT_EQ(bar.fill_amount, 0.0f);
  bar.fill_amount = 1.7f;  // written straight into the field: the renderer still draws full
  EXPECT_EQ(bar.shown_fill(), 1.0f);
  bar.fill_method = ui::FillMethod::none;
  bar.fill_amount = 0.25f;
  EXPECT_EQ(bar.shown_fill(), 1.0f);  // a plain image ignores its fill
}

}  // namespace
}  // namespace hb
