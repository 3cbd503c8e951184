// A one-off effect that removes itself once every particle effect on it and below it has
// finished (at once when it has none).
// May touch: its own object (destroys it).
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/render/particle_effect.h"

namespace hb {

class ParticleAutoDestruction : public Component {
 public:
  void start() override;
  void update() override;

 private:
  void collect(const Object& from);

  std::vector<Ref<ParticleEffect>> systems_;  // found at start
};

}  // namespace hb
