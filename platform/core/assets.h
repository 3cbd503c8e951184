// Assets that scene fields name: sounds, animation controllers, pictures, clips. Each kind
// derives from Asset and registers a loader with the world's AssetLibrary; a scene names an
// asset by its name under content/, and every field that names it shares one loaded copy.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/core/world.h"

namespace hb {

struct Asset {
  virtual ~Asset() = default;
  std::string name;  // as the scene wrote it, e.g. "sounds/door_open"
};

// Thrown by a loader when the asset is missing or broken; the scene loader reports it with
// the file and field that named it.
struct AssetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A world service, so that whatever builds a scene can reach it through the world.
class AssetLibrary : public Service {
 public:
  using Loader = std::function<std::shared_ptr<const Asset>(std::string_view name)>;

  template <class A>
  void set_loader(std::function<std::shared_ptr<const A>(std::string_view)> loader) {
    loaders_[std::type_index(typeid(A))] = [loader = std::move(loader)](std::string_view name) {
      return std::static_pointer_cast<const Asset>(loader(name));
    };
  }

  template <class A>
  std::shared_ptr<const A> get(std::string_view name) {
    return std::static_pointer_cast<const A>(get(std::type_index(typeid(A)), name));
  }

  // Loaded once, then shared; throws AssetError when there is no loader or the load fails.
  std::shared_ptr<const Asset> get(std::type_index kind, std::string_view name);

  void clear_cache() { cache_.clear(); }

 private:
  std::map<std::type_index, Loader> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const Asset>> cache_;
};

}  // namespace hb
