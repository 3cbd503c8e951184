// Exact ray tests against our three shapes in their local space. The ray casts use Bullet's
// broad phase to find candidates and these to hit them: a slab or quadratic test is several
// times cheaper than Bullet's general convex cast, and it tells "origin inside" for free,
// which rays must skip. Backend files only.
#pragma once

#include <algorithm>
#include <cmath>

#include <LinearMath/btVector3.h>

namespace hb::bullet {

struct LocalRayHit {
  float distance;
  btVector3 normal;  // local space, unit length
};

// All take a unit direction and return false for a miss, a hit beyond max_distance, or an
// origin inside or on the shape (which the ray does not see).

inline bool ray_box(const btVector3& o, const btVector3& d, const btVector3& half, float max_distance, LocalRayHit& out) {
  float enter = -1e30f;
  float leave = 1e30f;
  int axis = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > half[i]) return false;  // parallel and outside this slab
      continue;
    }
    const float inv = 1.0f / d[i];
    float t0 = (-half[i] - o[i]) * inv;
    float t1 = (half[i] - o[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  if (enter <= 0.0f || enter > max_distance) return false;  // inside, or too far
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1.0f : 1.0f;
  out = LocalRayHit{enter, n};
  return true;
}

inline bool ray_sphere(const btVector3& o, const btVector3& d, float radius, float max_distance, LocalRayHit& out) {
  const float c = o.length2() - radius * radius;
  if (c <= 0.0f) return false;  // inside
  const float b = o.dot(d);
  const float disc = b * b - c;
  if (b > 0.0f || disc < 0.0f) return false;  // pointing away, or passing by
  const float t = -b - std::sqrt(disc);
  if (t > max_distance) return false;
  out = LocalRayHit{t, (o + d * t) / radius};
  return true;
}

// Upright along Y: half_segment between the cap centres' midpoint and each cap centre.
inline bool ray_capsule(const btVector3& o, const btVector3& d, float radius, float half_segment, float max_distance,
                        LocalRayHit& out) {
  const float y = std::clamp(static_cast<float>(o.y()), -half_segment, half_segment);
  if ((o - btVector3(0, y, 0)).length2() <= radius * radius) return false;  // inside
  bool hit = false;
  const float a = d.x() * d.x() + d.z() * d.z();
  if (a > 1e-12f) {
    const float b = o.x() * d.x() + o.z() * d.z();
    const float c = o.x() * o.x() + o.z() * o.z() - radius * radius;
    const float disc = b * b - a * c;
    if (disc >= 0.0f) {
      const float t = (-b - std::sqrt(disc)) / a;
      const float at = o.y() + d.y() * t;
      if (t >= 0.0f && t <= max_distance && std::abs(at) <= half_segment) {
        const btVector3 p = o + d * t;
        out = LocalRayHit{t, btVector3(p.x(), 0, p.z()) / radius};
        hit = true;
      }
    }
  }
  for (const float cap : {half_segment, -half_segment}) {
    LocalRayHit h;
    const btVector3 centre(0, cap, 0);
    if (ray_sphere(o - centre, d, radius, hit ? out.distance : max_distance, h)) {
      out = h;
      hit = true;
    }
  }
  return hit;
}

}  // namespace hb::bullet
