// Remembers the local transforms of an object and its parent chain as last synced to the
// physics world, so a step can tell in a few comparisons that a static collider has not moved
// and skip composing its world matrix. Houses hold hundreds of static colliders; this keeps
// them out of the per-step cost. The object's own level is kept inline: most colliders sit on
// roots or one level down, and a heap block per collider would cost a cache miss each step.
#pragma once

#include <cmath>
#include <cstring>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/object.h"

namespace hb::bullet {

class PoseCache {
 public:
  // True when neither the object nor any parent moved, turned, scaled or was re-parented.
  bool matches(const Object& object) const {
    if (!first_.same_as(object)) return false;
    std::size_t i = 0;
    for (const Object* o = object.parent(); o; o = o->parent(), ++i) {
      if (i >= parents_.size() || !parents_[i].same_as(*o)) return false;
    }
    return i == parents_.size();
  }

  void capture(const Object& object) {
    first_ = Level::of(object);
    parents_.clear();
    for (const Object* o = object.parent(); o; o = o->parent()) parents_.push_back(Level::of(*o));
  }

 private:
  // The values compare as numbers (0 and -0 are the same, not-a-number is never the same as
  // anything). Still objects keep their very bits, so those are compared first: a few wide
  // compares instead of ten float ones, per level, per collider, per step.
  struct Level {
    const Object* object = nullptr;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool has_nan = false;  // then it never matches, as the numbers never compare equal

    static Level of(const Object& o) {
      const Transform& t = o.transform();
      const auto nan = [](const auto& v) {
        for (int i = 0; i < v.length(); ++i) {
          if (std::isnan(v[i])) return true;
        }
        return false;
      };
      return Level{&o, t.local_position, t.local_rotation, t.local_scale,
                   nan(t.local_position) || nan(t.local_rotation) || nan(t.local_scale)};
    }
    bool same_as(const Object& o) const {
      if (object != &o) return false;
      const Transform& t = o.transform();
      if (same_bits(position, t.local_position) && same_bits(rotation, t.local_rotation) &&
          same_bits(scale, t.local_scale)) {
        return !has_nan;
      }
      return position == t.local_position && rotation == t.local_rotation && scale == t.local_scale;
    }
    template <class V>
    static bool same_bits(const V& a, const V& b) {
      return std::memcmp(&a, &b, sizeof(V)) == 0;
    }
  };
  Level first_;
  std::vector<Level> parents_;
};

}  // namespace hb::bullet
