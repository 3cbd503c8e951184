// Fuzz target: the animation assets. The same bytes are read as a clip file and as a
// controller file (its clips come from content/animation/clips through the real loader), the
// way a content file reaches the loader: text check, JSON parse, then the checked readers.
// A bad file may only fail as AssetError with a message; anything else escaping is a fault.
// May touch: content/animation (reads only).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/animation.h"
#include "platform/animation/animation_clip.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/assets.h"
#include "platform/animation/asset_json.h"

namespace {

hb::AssetLibrary& library() {
  static hb::AssetLibrary* lib = [] {
    auto* made = new hb::AssetLibrary();  // lives for the process, as the engine's does
    hb::set_animation_loaders(*made, HB_FUZZ_CONTENT_DIR);
    return made;
  }();
  return *lib;
}

// The loader's own reading of a file's text; a refusal here is an AssetError like any other.
std::optional<nlohmann::json> json_of(const std::string& text) {
  try {
    return hb::anim_json::parse_text(text, "fuzz.json");
  } catch (const hb::AssetError&) {
    return std::nullopt;
  }
}

void expect_only_asset_errors(const char* what, auto&& read) {
  try {
    read();
  } catch (const hb::AssetError& e) {
    if (std::string(e.what()).empty()) {
      std::fprintf(stderr, "%s: an AssetError without a message\n", what);
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<nlohmann::json> json = json_of(text);
  if (!json) return 0;
  expect_only_asset_errors("clip", [&] {
    const auto clip = hb::parse_animation_clip(*json, "fuzz", "fuzz.json");
    if (!(clip->length >= 0)) {
      std::fprintf(stderr, "a clip loaded with a negative or NaN length\n");
      std::abort();
    }
  });
  expect_only_asset_errors("controller", [&] {
    hb::parse_animator_controller(*json, "fuzz", "fuzz.json",
                                  [](std::string_view clip) { return library().get<hb::AnimationClip>(clip); });
  });
  return 0;
}
