/*
 * Finds the PNG behind a picture name and describes it as a Sprite without decoding any pixels.
 * load_sprite checks the name, maps it to a file, then reads the first 24 bytes to check the
 * format and take the size. A rejected name or file throws AssetError, so a caller never receives
 * a half-filled Sprite. set_sprite_loader puts the same path behind the asset library.
 */
#include "platform/ui/sprite.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include "hb_build_paths.h"

namespace hb::ui {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores its numbers with the highest byte first: the bytes 00 00 01 00 give 256. Each byte is
// widened to unsigned before the shift, because a plain int shifted by 24 could reach its sign
// bit.
std::uint32_t read_be32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

// A scene must not reach outside the picture folders, whatever it names.
bool safe_name(std::string_view name) {
  // front() needs a non-empty name, so emptiness has to be tested first.
  if (name.empty() || name.front() == '/') return false;
  const std::filesystem::path path{std::string(name)};
  for (const auto& part : path) {
    if (part == ".." || part == ".") return false;
  }
  return true;
}

std::filesystem::path picture_file(const std::filesystem::path& content_dir, const std::filesystem::path& materials_dir,
                                   std::string_view name) {
  std::filesystem::path file = name.starts_with(kMaterialsPrefix)
                                   ? materials_dir / std::string(name.substr(kMaterialsPrefix.size()))
                                   : content_dir / "pictures" / std::string(name);
  // Appending, rather than replacing the extension, keeps dots inside a name: "icon.v2" becomes
  // "icon.v2.png", while "icon.png" stays as it is.
  if (file.extension() != ".png") file += ".png";
  return file;
}

glm::vec2 png_size(const std::filesystem::path& file, std::string_view name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError("picture \"" + std::string(name) + "\": cannot open " + file.string());
  // Signature, then the IHDR chunk: length, type, width, height.
  std::array<unsigned char, 24> header{};
  in.read(reinterpret_cast<char*>(header.data()), header.size());
  // A file shorter than 24 bytes leaves gcount low and fails here, before the zero-filled rest of
  // the header could be taken for data.
  const bool is_png = in.gcount() == static_cast<std::streamsize>(header.size()) &&
                      std::equal(kPngSignature.begin(), kPngSignature.end(), header.begin()) &&
                      std::string_view(reinterpret_cast<const char*>(header.data() + 12), 4) == "IHDR";
  if (!is_png) throw AssetError("picture \"" + std::string(name) + "\": " + file.string() + " is not a PNG file");
  const std::uint32_t width = read_be32(header.data() + 16);
  const std::uint32_t height = read_be32(header.data() + 20);
  if (width == 0 || height == 0) {
    throw AssetError("picture \"" + std::string(name) + "\": " + file.string() + " has a zero size");
  }
  return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace

std::filesystem::path default_materials_dir() {
#ifdef HB_MATERIALS_DIR
  return HB_MATERIALS_DIR;
#else
  return "content/materials";
#endif
}

std::shared_ptr<const Sprite> load_sprite(const std::filesystem::path& content_dir, std::string_view name,
                                          const std::filesystem::path& materials_dir) {
  if (name.empty()) throw AssetError("a picture field names no picture (an empty name)");
  if (!safe_name(name)) {
    throw AssetError("picture \"" + std::string(name) + "\": names a place outside content/pictures/ and the materials");
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->name = std::string(name);
  sprite->file = picture_file(content_dir, materials_dir, name);
  sprite->size = png_size(sprite->file, name);
  return sprite;
}

void set_sprite_loader(AssetLibrary& library, std::filesystem::path content_dir, std::filesystem::path materials_dir) {
  // The lambda owns both paths, since it is called after this function's parameters are gone.
  library.set_loader<Sprite>([dir = std::move(content_dir), materials = std::move(materials_dir)](std::string_view name) {
    return load_sprite(dir, name, materials);
  });
}

}  // namespace hb::ui
