// Particle effects: a highlight streams for as long as it plays, a burst throws its count
// once and is over when the last particle fades, the same moment always shows the same
// particles, and a paused game freezes them.
#include <gtest/gtest.h>

#include "platform/render/particle_effect.h"
#include "tests/platform/test_world.h"

namespace hb {
namespace {

std::vector<Particle> at(const ParticleEffect& e, double elapsed, std::uint64_t seed = 7) {
  std::vector<Particle> out;
  emit_particles(e, {1, 2, 3}, {0, 0, 1}, elapsed, seed, out);
  return out;
}

TEST(ParticleEffect, AStreamShowsRateTimesLifetimeParticles) {
  ParticleEffect e;
  e.kind = ParticleKind::highlight;
  e.rate = 10;
  e.lifetime = 2;
  EXPECT_EQ(at(e, 0.0).size(), 1u);
  EXPECT_EQ(at(e, 0.55).size(), 6u);
  const std::size_t steady = at(e, 30.0).size();
  EXPECT_GE(steady, 19u);
  EXPECT_LE(steady, 21u);
  for (const Particle& p : at(e, 30.0)) {
    EXPECT_GE(p.color.a, 0.0f);
    EXPECT_LE(p.color.a, 1.0f);
    EXPECT_LT(glm::length(p.position - glm::vec3{1, 2, 3}), 3.0f);  // they hover round the point
  }
}

TEST(ParticleEffect, ABurstThrowsItsCountOnceThenEnds) {
  for (ParticleKind kind : {ParticleKind::blood, ParticleKind::explosion, ParticleKind::impact}) {
    ParticleEffect e;
    e.kind = kind;
    e.rate = 30;
    e.lifetime = 1;
    EXPECT_EQ(at(e, kBurstSeconds + 0.01).size(), 30u);
    EXPECT_TRUE(at(e, kBurstSeconds + e.lifetime + 0.01).empty());
    EXPECT_TRUE(at(e, 100.0).empty());
  }
}

TEST(ParticleEffect, TheSameMomentShowsTheSameParticles) {
  ParticleEffect e;
  e.kind = ParticleKind::explosion;
  e.rate = 50;
  const std::vector<Particle> a = at(e, 0.4), b = at(e, 0.4), other = at(e, 0.4, 8);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
  EXPECT_NE(a.front().position, other.front().position);  // another seed, another pattern
}

TEST(ParticleEffect, AHugeRateIsCapped) {
  ParticleEffect e;
  e.rate = 1e6f;
  e.lifetime = 5;
  EXPECT_LE(at(e, 10.0).size(), static_cast<std::size_t>(kMaxParticlesPerEffect));
}

TEST(ParticleEffect, PlaysOnEnableEndsAndFreezesWithTheGame) {
  test::TestWorld t;
  Object& blood = t.world.create_object("blood_particles");
  blood.set_active(false);
  ParticleEffect& e = blood.add_component<ParticleEffect>();
  e.kind = ParticleKind::blood;
  e.lifetime = 0.5f;
  EXPECT_FALSE(e.is_playing());
  blood.set_active(true);  // a vehicle hits the player: the game activates the effect
  EXPECT_TRUE(e.is_playing());
  t.seconds(0.3);
  t.world.set_time_scale(0);
  const double frozen = e.elapsed();
  t.seconds(1.0);
  EXPECT_DOUBLE_EQ(e.elapsed(), frozen);
  EXPECT_TRUE(e.is_playing());
  t.world.set_time_scale(1);
  t.seconds(0.5);
  EXPECT_FALSE(e.is_playing());
}

TEST(ParticleEffect, WithoutPlayOnEnableItWaitsForPlayAndStopEndsAHighlight) {
  test::TestWorld t;
  ParticleEffect& e = t.world.create_object("Bubble_particlesOnclear").add_component<ParticleEffect>();
  e.play_on_enable = false;
  e.set_enabled(false);
  e.set_enabled(true);
  EXPECT_FALSE(e.is_playing());
  e.play();
  t.seconds(5.0);
  EXPECT_TRUE(e.is_playing());  // a highlight streams until stopped
  e.stop();
  EXPECT_FALSE(e.is_playing());
  e.play();
  e.object().set_active(false);
  EXPECT_FALSE(e.is_playing());
}

}  // namespace
}  // namespace hb
