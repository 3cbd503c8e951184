/*
 * Finds an asset by kind and name, running that kind's loader only when the cache has none.
 */
#include "platform/core/assets.h"

namespace hb {

std::shared_ptr<const Asset> AssetLibrary::get(std::type_index kind, std::string_view name) {
  auto key = std::make_pair(kind, std::string(name));
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  auto loader = loaders_.find(kind);
  if (loader == loaders_.end()) throw AssetError("no loader for this kind of asset: " + std::string(name));
  auto asset = loader->second(name);
  if (!asset) throw AssetError("asset not found: " + std::string(name));
  // Only successful loads get here, so a failed name is tried again.
  cache_.emplace(std::move(key), asset);
  return asset;
}

}  // namespace hb
