#include "platform/backend/sdl/ui_fonts.h"

#include <imgui.h>

#include "platform/core/log.h"

namespace hb::gl {
namespace {

// Pixel sizes baked into the atlas; texts between them scale the next size down.
constexpr float kBakedSizes[] = {18.0f, 36.0f, 72.0f};
constexpr float kOverlaySize = 16.0f;

// Latin with its supplement and extensions, and the punctuation the game's texts use.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0x20AC, 0x20AC, 0};

}  // namespace

UiFonts::UiFonts(const std::filesystem::path& file) {
  ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    log::warning("font " + file.string() + " not found (install fonts-dejavu-core); using the built-in font");
    overlay_ = atlas.AddFontDefault();
    fonts_.push_back(overlay_);
    return;
  }
  ImFontConfig config;
  config.OversampleH = 2;
  config.OversampleV = 1;
  overlay_ = atlas.AddFontFromFileTTF(file.string().c_str(), kOverlaySize, &config, kGlyphRanges);
  for (float size : kBakedSizes)
    fonts_.push_back(atlas.AddFontFromFileTTF(file.string().c_str(), size, &config, kGlyphRanges));
}

ImFont* UiFonts::for_size(float pixels) const {
  for (ImFont* f : fonts_) {
    if (f->FontSize >= pixels) return f;
  }
  return fonts_.back();
}

}  // namespace hb::gl
