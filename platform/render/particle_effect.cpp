/*
 * Works out the particles of an effect as a pure function of its settings, elapsed time and seed,
 * with no state kept per particle. ParticleEffect holds just whether it plays and since when. From
 * the elapsed time emit_particles finds which particle numbers are alive, and place rebuilds each
 * from its age and its own dice, so the same arguments give the same picture.
 */
#include "platform/render/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/core/world.h"

namespace hb {
namespace {

constexpr glm::vec3 kGravity{0.0f, -9.81f, 0.0f};

// Scrambles the bits so that neighbouring inputs give very different results. It relies on
// unsigned overflow wrapping round.
std::uint64_t mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ull;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

// The same few random numbers for particle i of an effect, every frame.
class ParticleDice {
 public:
  // The index is mixed before it meets the seed; a plain xor would give seed 0, particle 1 the
  // same dice as seed 1, particle 0.
  ParticleDice(std::uint64_t seed, std::int64_t index) : state_(mix(seed ^ mix(static_cast<std::uint64_t>(index)))) {}
  float unit() {
    state_ = mix(state_);
    // The top 24 bits fit a float exactly, so the result runs from 0 to just under 1 and cannot
    // round up to 1.
    return static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
  }
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
  // A unit vector spread evenly over the sphere: equal slices of z cover equal areas. The max
  // keeps a rounding error from putting a negative number under the root.
  glm::vec3 direction() {
    const float z = range(-1.0f, 1.0f);
    const float angle = range(0.0f, 2.0f * std::numbers::pi_v<float>);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
  }

 private:
  std::uint64_t state_;
};

Color with_alpha(Color c, float alpha) {
  c.a *= std::clamp(alpha, 0.0f, 1.0f);
  return c;
}

Color lerp(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Starts within 0.25 units of the origin and drifts up. The sine makes it fade in from nothing,
// peak at half its life and fade out again, while it shrinks to half size.
Particle highlight(const ParticleEffect& e, glm::vec3 origin, float age, ParticleDice& dice) {
  const float life = age / e.lifetime;
  const glm::vec3 start = origin + dice.direction() * (0.25f * dice.unit());
  const glm::vec3 position = start + glm::vec3{0.0f, 0.4f * e.speed * age, 0.0f};
  return {position, e.size * (1.0f - 0.5f * life), with_alpha(e.color, std::sin(std::numbers::pi_v<float> * life))};
}

Particle blood(const ParticleEffect& e, glm::vec3 origin, glm::vec3 direction, float age, ParticleDice& dice) {
  const glm::vec3 dir = glm::normalize(dice.direction() + glm::vec3{0.0f, 0.8f, 0.0f} + direction * 0.5f);
  const glm::vec3 velocity = dir * e.speed * dice.range(0.5f, 1.5f);
  const float life = age / e.lifetime;
  const Color dark{e.color.r * 0.5f, e.color.g * 0.5f, e.color.b * 0.5f, e.color.a};
  // The alpha factor is above 1 until 0.7 of the life and with_alpha clamps it, so a drop stays
  // opaque and then fades: at 0.85 it is half gone.
  return {origin + velocity * age + 0.5f * kGravity * age * age, e.size * dice.range(0.6f, 1.2f),
          with_alpha(lerp(e.color, dark, life), (1.0f - life) / 0.3f)};
}

Particle explosion(const ParticleEffect& e, glm::vec3 origin, float age, ParticleDice& dice) {
  const glm::vec3 velocity = dice.direction() * e.speed * dice.range(1.0f, 3.0f);
  // The integral of a speed decaying as exp(-3t), so a particle never gets further than a third of
  // its starting velocity: about 0.317 of it after one second.
  const float travelled = (1.0f - std::exp(-3.0f * age)) / 3.0f;  // the air slows them
  const float life = age / e.lifetime;
  const Color smoke{0.2f, 0.2f, 0.2f, e.color.a * 0.8f};
  // The colour has fully turned to smoke at two thirds of the life, while the size grows towards
  // four times.
  return {origin + velocity * travelled + glm::vec3{0.0f, 0.5f * age, 0.0f}, e.size * (1.0f + 3.0f * life),
          with_alpha(lerp(e.color, smoke, std::min(1.0f, life * 1.5f)), 1.0f - life)};
}

Particle impact(const ParticleEffect& e, glm::vec3 origin, glm::vec3 direction, float age, ParticleDice& dice) {
  // The random part is shorter than the unit direction, so the sum cannot vanish and the spray
  // leaves within about 53 degrees of it.
  const glm::vec3 dir = glm::normalize(direction + dice.direction() * 0.8f + glm::vec3{0.0f, 1e-3f, 0.0f});
  const glm::vec3 velocity = dir * e.speed * dice.range(1.0f, 2.0f);
  const float life = age / e.lifetime;
  return {origin + velocity * age + 0.5f * kGravity * age * age, e.size * (1.0f - 0.7f * life),
          with_alpha(e.color, 1.0f - life)};
}

Particle place(const ParticleEffect& e, glm::vec3 origin, glm::vec3 direction, float age, ParticleDice& dice) {
  switch (e.kind) {
    case ParticleKind::highlight: return highlight(e, origin, age, dice);
    case ParticleKind::blood: return blood(e, origin, direction, age, dice);
    case ParticleKind::explosion: return explosion(e, origin, age, dice);
    case ParticleKind::impact: return impact(e, origin, direction, age, dice);
  }
  return {};
}

}  // namespace

bool is_burst(ParticleKind kind) { return kind != ParticleKind::highlight; }

// Calling it again while playing restarts the effect from its first particle.
void ParticleEffect::play() {
  playing_ = true;
  started_ = world().time().game_time;
}

void ParticleEffect::stop() { playing_ = false; }

double ParticleEffect::elapsed() const { return playing_ ? world().time().game_time - started_ : 0.0; }

bool ParticleEffect::is_playing() const {
  if (!playing_ || !is_active_and_enabled()) return false;
  // A stream plays until stopped. A burst needs the extra lifetime so that particles born at the
  // end of the emission can finish.
  return !is_burst(kind) || elapsed() < kBurstSeconds + lifetime;
}

void ParticleEffect::on_enable() {
  if (play_on_enable) play();
}

void emit_particles(const ParticleEffect& effect, glm::vec3 origin, glm::vec3 direction, double elapsed,
                    std::uint64_t seed, std::vector<Particle>& out) {
  if (effect.lifetime <= 0 || effect.rate <= 0 || elapsed < 0) return;
  // Normalising a zero vector would give NaN positions, so +Z stands in.
  if (glm::length(direction) < 1e-6f) direction = {0.0f, 0.0f, 1.0f};
  direction = glm::normalize(direction);
  // Birth time of particle i: a stream emits at the rate, a burst spreads its count over
  // kBurstSeconds. Only those born within the last lifetime are alive.
  const bool burst = is_burst(effect.kind);
  const double rate = effect.rate;
  // For a burst, rate is a count, not a number per second: 20 means 20 births spread over
  // kBurstSeconds. The max avoids dividing by zero for a rate below 1, where count is 0 and
  // nothing is emitted.
  const double spacing = burst ? kBurstSeconds / std::max(1.0, std::floor(rate)) : 1.0 / rate;
  const std::int64_t count = burst ? std::min<std::int64_t>(static_cast<std::int64_t>(rate), kMaxParticlesPerEffect)
                                   : std::numeric_limits<std::int64_t>::max();
  const std::int64_t newest = std::min(count - 1, static_cast<std::int64_t>(std::floor(elapsed / spacing)));
  const auto first_alive = static_cast<std::int64_t>(std::ceil((elapsed - effect.lifetime) / spacing));
  // A stream at rate 10 with lifetime 1, 2.55 seconds in, has newest 25 and first_alive 16, so ten
  // particles. Over the cap, the oldest are left out.
  const std::int64_t oldest = std::max({std::int64_t{0}, first_alive, newest - kMaxParticlesPerEffect + 1});
  for (std::int64_t i = oldest; i <= newest; ++i) {
    const float age = static_cast<float>(elapsed - static_cast<double>(i) * spacing);
    // The ceil above lets in a particle aged exactly one lifetime; dropping it here keeps the life
    // share in 0..1.
    if (age < 0 || age >= effect.lifetime) continue;
    ParticleDice dice(seed, i);
    out.push_back(place(effect, origin, direction, age, dice));
  }
}

}  // namespace hb
