// The fonts the UI draws with: DejaVu Sans from Debian's fonts-dejavu-core, baked at a few
// sizes so that small captions and big titles both stay sharp; each text picks the nearest
// size at or above its own and scales it. Without the font file the UI falls back to Dear
// ImGui's built-in font and says so once. May touch: the font file (reads only), the ImGui
// font atlas.
#pragma once

#include <filesystem>
#include <vector>

struct ImFont;

namespace hb::gl {

inline const std::filesystem::path kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class UiFonts {
 public:
  // Adds the fonts to the current ImGui context's atlas; call before the first frame.
  explicit UiFonts(const std::filesystem::path& file = kDefaultFontFile);

  ImFont* for_size(float pixels) const;
  ImFont* overlay() const { return overlay_; }  // for the debug and settings panels

 private:
  std::vector<ImFont*> fonts_;  // ascending sizes
  ImFont* overlay_ = nullptr;
};

}  // namespace hb::gl
