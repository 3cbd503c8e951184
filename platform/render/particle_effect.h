// A simple particle effect: the glow that marks a key or a peek point (highlight, a steady
// stream), or a one-off burst of blood, an explosion's fire and smoke, or the sparks of an
// impact. Activating its object plays it (play_on_enable); the game may also play and stop
// it by name. Particles carry no state: where each one is follows from the time since the
// effect started, so headless runs pay nothing and the window draws the same effect every
// time. May touch: nothing outside itself.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/ui_types.h"

namespace hb {

enum class ParticleKind { highlight, blood, explosion, impact };

inline constexpr ui::EnumNames<ParticleKind, 4> kParticleKindNames{{
    {ParticleKind::highlight, "highlight"},
    {ParticleKind::blood, "blood"},
    {ParticleKind::explosion, "explosion"},
    {ParticleKind::impact, "impact"},
}};

// A burst throws all its particles within this time after it starts.
inline constexpr float kBurstSeconds = 0.15f;
// No effect shows more than this many particles at once, whatever its rate.
inline constexpr int kMaxParticlesPerEffect = 400;

class ParticleEffect : public Component {
 public:
  ParticleKind kind = ParticleKind::highlight;
  Color color{1.0f, 0.85f, 0.3f, 1.0f};
  float rate = 12.0f;      // highlight: particles per second; a burst: particles in it
  float lifetime = 1.2f;   // seconds one particle lives
  float size = 0.08f;      // world units across
  float speed = 1.0f;      // world units per second the particles leave with
  bool play_on_enable = true;

  void play();
  void stop();
  // A highlight plays until stopped; a burst until its last particle has faded.
  bool is_playing() const;
  // Game seconds since it started playing (the effect freezes while the game is paused).
  double elapsed() const;

  void on_enable() override;
  void on_disable() override { playing_ = false; }

 private:
  bool playing_ = false;
  double started_ = 0;
};

// One particle to draw, in world space.
struct Particle {
  glm::vec3 position{0.0f};
  float size = 0.0f;
  Color color;
};

bool is_burst(ParticleKind kind);

// Adds the particles `effect` shows `elapsed` seconds after it started, emitted from origin
// towards direction (impacts spray along it). seed varies the pattern between effects.
void emit_particles(const ParticleEffect& effect, glm::vec3 origin, glm::vec3 direction, double elapsed,
                    std::uint64_t seed, std::vector<Particle>& out);

template <>
struct FieldCodec<ParticleKind> {
  using Codec = ui::EnumFieldCodec<ParticleKind, 4>;
  static void read(ParticleKind& out, const Json& j, LoadContext&) { Codec::read(kParticleKindNames, out, j); }
  static Json write(ParticleKind v) { return Codec::write(kParticleKindNames, v); }
  static std::string kind() { return Codec::kind(kParticleKindNames); }
};

}  // namespace hb
