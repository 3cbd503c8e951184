// The shared waypoint walk. Everything here is plain arithmetic on the poses it is given.
//
// One kernel, written over a number type L: L = float steps one mover, L = Octet steps eight
// at once in SSE registers. Branches are written as selects so the lanes never part ways.
#include "house/opponents/waypoint_walk.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/core/transform.h"

namespace hb {

namespace {

// ---------------------------------------------------------------- lane arithmetic
//
// The scalar kernel (L = float) runs everywhere. Where SSE2 is there (every x86-64), Octet
// runs eight lanes in two registers; elsewhere the batch walks one mover at a time through
// the scalar kernel, which gives the same results.

float root(float x) { return std::sqrt(x); }
float at_most(float a, float b) { return b < a ? b : a; }
float at_least(float a, float b) { return a < b ? b : a; }
// a < b ? x : y, and a <= b ? x : y.
float if_less(float a, float b, float x, float y) { return a < b ? x : y; }
float if_not_more(float a, float b, float x, float y) { return a <= b ? x : y; }

#if defined(__SSE2__)
#define HB_WALK_OCTETS 1

// Two SSE registers side by side: eight lanes whose two halves have no dependency on each
// other, so the long chains (square roots, divisions, the series) of one half overlap the
// other's.
struct Octet {
  __m128 a, b;
};

inline Octet octet(__m128 v) { return {v, v}; }
#define HB_QUAD_OP(op, intrinsic)                                                                      \
  inline Octet operator op(Octet x, Octet y) { return {intrinsic(x.a, y.a), intrinsic(x.b, y.b)}; }        \
  inline Octet operator op(Octet x, float y) { return x op octet(_mm_set1_ps(y)); }                         \
  inline Octet operator op(float x, Octet y) { return octet(_mm_set1_ps(x)) op y; }
HB_QUAD_OP(+, _mm_add_ps)
HB_QUAD_OP(-, _mm_sub_ps)
HB_QUAD_OP(*, _mm_mul_ps)
HB_QUAD_OP(/, _mm_div_ps)
#undef HB_QUAD_OP
inline Octet operator-(Octet x) {
  const __m128 sign = _mm_set1_ps(-0.0f);  // flips the sign bit, as scalar negation does
  return {_mm_xor_ps(x.a, sign), _mm_xor_ps(x.b, sign)};
}
inline Octet root(Octet x) { return {_mm_sqrt_ps(x.a), _mm_sqrt_ps(x.b)}; }
inline Octet at_most(Octet x, Octet y) { return {_mm_min_ps(x.a, y.a), _mm_min_ps(x.b, y.b)}; }
inline Octet at_least(Octet x, Octet y) { return {_mm_max_ps(x.a, y.a), _mm_max_ps(x.b, y.b)}; }
inline __m128 blend(__m128 mask, __m128 x, __m128 y) { return _mm_or_ps(_mm_and_ps(mask, x), _mm_andnot_ps(mask, y)); }
inline Octet if_less(Octet p, Octet q, Octet x, Octet y) {
  return {blend(_mm_cmplt_ps(p.a, q.a), x.a, y.a), blend(_mm_cmplt_ps(p.b, q.b), x.b, y.b)};
}
inline Octet if_not_more(Octet p, Octet q, Octet x, Octet y) {
  return {blend(_mm_cmple_ps(p.a, q.a), x.a, y.a), blend(_mm_cmple_ps(p.b, q.b), x.b, y.b)};
}
#endif

template <class L>
L lanes_of(float x);
template <>
float lanes_of<float>(float x) {
  return x;
}
#ifdef HB_WALK_OCTETS
template <>
Octet lanes_of<Octet>(float x) {
  return octet(_mm_set1_ps(x));
}
#endif

template <class L>
struct Vec3L {
  L x, y, z;
};
template <class L>
struct QuatL {
  L w, x, y, z;
};

// ---------------------------------------------------------------- the slerp series

// sin(t θ) / sin θ as a series in p = cos θ − 1:
//   t · Σ B_i p^i,  B_0 = 1,  B_i = B_{i−1} · (t² − i²) / (i (2i + 1)).
// Twelve terms with the last factor scaled by kLastTermScale (fitted so that the truncation
// error spreads evenly over 0 <= cos θ <= 1) keep it within 7.2e-7 of the exact ratio for
// every angle up to a half turn, which is all the shorter arc ever needs. The B_i depend on
// the fraction only, so a batch works them out once and every lane shares them.
constexpr int kSeriesTerms = 12;
constexpr double kLastTermScale = 1.89375;

struct SeriesCoefficients {
  float to[kSeriesTerms + 1];    // for sin(t θ) / sin θ
  float from[kSeriesTerms + 1];  // for sin((1 − t) θ) / sin θ
  float t = 0;
  float s = 1;
};

void fill_series(float t, float* b) {
  const double t2 = static_cast<double>(t) * t;
  double product = 1;
  b[0] = 1;
  for (int k = 1; k <= kSeriesTerms; ++k) {
    const double scale = (k == kSeriesTerms) ? kLastTermScale : 1.0;
    product *= scale * (t2 - static_cast<double>(k) * k) / (static_cast<double>(k) * (2 * k + 1));
    b[k] = static_cast<float>(product);
  }
}

// Every mover of a frame turns with the same fraction (the frame time), so the last set of
// coefficients is kept: movers that step themselves one by one then pay for it once.
const SeriesCoefficients& series_for(float fraction) {
  thread_local SeriesCoefficients last = [] {
    SeriesCoefficients c;
    fill_series(c.t, c.to);
    fill_series(c.s, c.from);
    return c;
  }();
  const float t = fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;  // NaN counts as 0
  if (t != last.t) {
    last.t = t;
    last.s = 1.0f - t;
    fill_series(last.t, last.to);
    fill_series(last.s, last.from);
  }
  return last;
}

// Horner form: the innermost products stay near the size of the coefficients, so nearly
// equal rotations (p close to 0, the common case for a turn that has almost arrived) never
// push intermediate values into denormals.
template <class L>
L series(const float* b, const L& p) {
  L sum = lanes_of<L>(b[kSeriesTerms]);
  for (int k = kSeriesTerms - 1; k >= 0; --k) sum = sum * p + b[k];
  return sum;
}

// ---------------------------------------------------------------- the kernel

template <class L>
QuatL<L> slerp_kernel(const QuatL<L>& from, QuatL<L> to, const SeriesCoefficients& c) {
  const L dot = from.w * to.w + from.x * to.x + from.y * to.y + from.z * to.z;
  // q and −q are the same rotation: take the shorter arc.
  const L sign = if_less(dot, lanes_of<L>(0.0f), lanes_of<L>(-1.0f), lanes_of<L>(1.0f));
  to = {to.w * sign, to.x * sign, to.y * sign, to.z * sign};
  const L x = at_most(dot * sign, lanes_of<L>(1.0f));
  const L p = x - 1.0f;
  const L w_to = c.t * series(c.to, p);
  const L w_from = c.s * series(c.from, p);
  QuatL<L> q{w_from * from.w + w_to * to.w, w_from * from.x + w_to * to.x, w_from * from.y + w_to * to.y,
             w_from * from.z + w_to * to.z};
  // The series leaves the length off 1 by up to ~1e-6; a mover turns every frame for the
  // whole level and the next frame starts from this result, so the error must not pile up.
  const L inv = 1.0f / root(at_least(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z, lanes_of<L>(1e-30f)));
  return {q.w * inv, q.x * inv, q.y * inv, q.z * inv};
}

// The look rotation as a yaw about world up times a pitch about the yawed X axis, each from
// its half-angle vector: a rotation by α has the quaternion direction (1 + cos α, sin α),
// which equals (sin α, 1 − cos α) up to scale; the second form serves headings behind the
// +Z axis, where the first would cancel to nothing. `len` is the heading's length.
template <class L>
QuatL<L> look_kernel(const Vec3L<L>& h, const L& len, const QuatL<L>& fallback) {
  const L level_sq = h.x * h.x + h.z * h.z;
  const L level = root(level_sq);
  const L zero = lanes_of<L>(0.0f);
  const L yaw_w = if_less(h.z, zero, h.x, level + h.z);
  const L yaw_y = if_less(h.z, zero, level - h.z, h.x);
  const L pitch_w = len + level;
  const L pitch_x = -h.y;
  const L norm_sq = (yaw_w * yaw_w + yaw_y * yaw_y) * (pitch_w * pitch_w + pitch_x * pitch_x);
  const L inv = 1.0f / root(at_least(norm_sq, lanes_of<L>(1e-30f)));
  const QuatL<L> q{yaw_w * pitch_w * inv, yaw_w * pitch_x * inv, yaw_y * pitch_w * inv, -yaw_y * pitch_x * inv};
  // No heading, or one straight up or down: keep facing as before.
  const L flat = at_least(lanes_of<L>(1e-12f), len * len * 1e-12f);
  return {if_not_more(level_sq, flat, fallback.w, q.w), if_not_more(level_sq, flat, fallback.x, q.x),
          if_not_more(level_sq, flat, fallback.y, q.y), if_not_more(level_sq, flat, fallback.z, q.z)};
}

// MoveTowards: the target itself once it is within one step (or already reached), else one
// step along the straight line. A negative step moves away, as the line's formula says.
template <class L>
Vec3L<L> move_kernel(const Vec3L<L>& from, const Vec3L<L>& to, const L& max_step) {
  const Vec3L<L> offset{to.x - from.x, to.y - from.y, to.z - from.z};
  const L d2 = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
  const L zero = lanes_of<L>(0.0f);
  // Within this squared distance the mover lands on the target; a negative step only when
  // it already stands there.
  const L reach = if_less(max_step, zero, zero, max_step * max_step);
  const L along = max_step / root(at_least(d2, lanes_of<L>(1e-30f)));
  return {if_not_more(d2, reach, to.x, from.x + offset.x * along),
          if_not_more(d2, reach, to.y, from.y + offset.y * along),
          if_not_more(d2, reach, to.z, from.z + offset.z * along)};
}

// One frame for one lane set: returns the distance left.
template <class L>
L step_kernel(Vec3L<L>& position, QuatL<L>& rotation, const Vec3L<L>& target, const L& max_step,
              const SeriesCoefficients& c) {
  position = move_kernel(position, target, max_step);
  const Vec3L<L> heading{target.x - position.x, target.y - position.y, target.z - position.z};
  const L len = root(heading.x * heading.x + heading.y * heading.y + heading.z * heading.z);
  rotation = slerp_kernel(rotation, look_kernel(heading, len, rotation), c);
  return len;
}

Vec3L<float> lanes(glm::vec3 v) { return {v.x, v.y, v.z}; }
QuatL<float> lanes(glm::quat q) { return {q.w, q.x, q.y, q.z}; }
glm::vec3 vec(const Vec3L<float>& v) { return {v.x, v.y, v.z}; }
glm::quat quat(const QuatL<float>& q) { return glm::quat(q.w, q.x, q.y, q.z); }

float step_one(WalkPose& pose, glm::vec3 target, float max_step, const SeriesCoefficients& c) {
  Vec3L<float> position = lanes(pose.position);
  QuatL<float> rotation = lanes(pose.rotation);
  const float left = step_kernel(position, rotation, lanes(target), max_step, c);
  pose.position = vec(position);
  pose.rotation = quat(rotation);
  return left;
}

#ifdef HB_WALK_OCTETS
constexpr std::size_t kLanes = 8;

// Eight movers side by side: gathered into registers lane by lane, stepped, scattered back.
void step_eight(WalkPose* poses, const glm::vec3* targets, const float* speeds, float dt, float* left,
                const SeriesCoefficients& c) {
  alignas(16) float in[11][kLanes];
  for (std::size_t i = 0; i < kLanes; ++i) {
    const float values[11] = {poses[i].position.x, poses[i].position.y, poses[i].position.z, poses[i].rotation.w,
                              poses[i].rotation.x, poses[i].rotation.y, poses[i].rotation.z, targets[i].x,
                              targets[i].y,        targets[i].z,        speeds[i] * dt};
    for (int k = 0; k < 11; ++k) in[k][i] = values[k];
  }
  auto column = [&](int k) { return Octet{_mm_load_ps(&in[k][0]), _mm_load_ps(&in[k][4])}; };
  Vec3L<Octet> position{column(0), column(1), column(2)};
  QuatL<Octet> rotation{column(3), column(4), column(5), column(6)};
  const Vec3L<Octet> target{column(7), column(8), column(9)};
  const Octet len = step_kernel(position, rotation, target, column(10), c);
  alignas(16) float out[8][kLanes];
  const Octet* results[] = {&position.x, &position.y, &position.z, &rotation.w,
                            &rotation.x, &rotation.y, &rotation.z, &len};
  for (int k = 0; k < 8; ++k) {
    _mm_store_ps(&out[k][0], results[k]->a);
    _mm_store_ps(&out[k][4], results[k]->b);
  }
  for (std::size_t i = 0; i < kLanes; ++i) {
    poses[i].position = {out[0][i], out[1][i], out[2][i]};
    poses[i].rotation = glm::quat(out[3][i], out[4][i], out[5][i], out[6][i]);
    left[i] = out[7][i];
  }
}
#endif

}  // namespace

// ---------------------------------------------------------------- public

glm::vec3 move_towards(glm::vec3 from, glm::vec3 to, float max_step) {
  return vec(move_kernel(lanes(from), lanes(to), max_step));
}

glm::quat look_rotation(glm::vec3 direction, glm::quat fallback) {
  const Vec3L<float> h = lanes(direction);
  return quat(look_kernel(h, root(h.x * h.x + h.y * h.y + h.z * h.z), lanes(fallback)));
}

glm::quat turn_slerp(glm::quat from, glm::quat to, float fraction) {
  return quat(slerp_kernel(lanes(from), lanes(to), series_for(fraction)));
}

float step_towards(WalkPose& pose, glm::vec3 target, float speed, float dt) {
  return step_one(pose, target, speed * dt, series_for(dt));
}

float step_towards(Transform& mover, glm::vec3 target, float speed, float dt) {
  WalkPose pose{mover.position(), mover.rotation()};
  const float left = step_towards(pose, target, speed, dt);
  mover.set_position(pose.position);
  mover.set_rotation(pose.rotation);
  return left;
}

void step_walkers(std::span<WalkPose> poses, std::span<const glm::vec3> targets, std::span<const float> speeds,
                  float dt, std::span<float> distances_left) {
  const std::size_t n = poses.size();
  if (targets.size() != n || speeds.size() != n || distances_left.size() != n) {
    throw std::invalid_argument("step_walkers: targets, speeds and distances must be as many as the poses");
  }
  const SeriesCoefficients& c = series_for(dt);
  std::size_t i = 0;
#ifdef HB_WALK_OCTETS
  for (; i + kLanes <= n; i += kLanes) step_eight(&poses[i], &targets[i], &speeds[i], dt, &distances_left[i], c);
#endif
  for (; i < n; ++i) distances_left[i] = step_one(poses[i], targets[i], speeds[i] * dt, c);
}

bool keep_countdown_in_range(int& count_length, int path_length) {
  if (count_length >= 1 && count_length <= path_length) return false;
  count_length = path_length;
  return true;
}

CountdownStep count_down_waypoint(int& count_length, int path_length, float distance_left, float arrival) {
  CountdownStep step;
  if (!(distance_left < arrival)) return step;
  step.reached = true;
  --count_length;
  if (count_length <= 0) {
    count_length = path_length;
    step.wrapped = true;
  }
  return step;
}

}  // namespace hb
