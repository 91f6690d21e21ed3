#include "gpu/cl/lut_sampling.h"
#include "lut/stream_space_abi.h"

/* The stream transform: a frame out of its stream colour space (direction 1) or into it
 * (direction 0). A space converts by its 3D LUT, its functional transform, both or neither:
 *
 *   direction 0: functional transform, then LUT (the forward LUT is bound)
 *   direction 1: LUT (the inverse LUT is bound), then the functional transform undone
 *
 * With neither applying the frame is copied bit for bit, HDR values and alpha included: the
 * identity LUT stands for "no LUT", so the default space never clamps. The LUT reads its input
 * clamped to [0, 1]; alpha always passes through; impact blends the converted colour over the
 * source, 0 giving the source and 1 the conversion exactly. */

/* Element (row r, column c) of a column-major 4x4 matrix, read as the 3x3 colour matrix of its
 * upper-left corner (the host's matrix object is 4x4; the fourth row and column carry nothing). */
static inline float3 vlbr_stream_matrix(const float m[16], float3 c) {
  return (float3)(m[0] * c.x + m[4] * c.y + m[8] * c.z, m[1] * c.x + m[5] * c.y + m[9] * c.z,
                  m[2] * c.x + m[6] * c.y + m[10] * c.z);
}

/* The inverse of that 3x3 matrix applied to c; a singular matrix leaves c as it is. */
static inline float3 vlbr_stream_matrix_inverse(const float m[16], float3 c) {
  float a = m[0], b = m[4], d = m[8], e = m[1], f = m[5], g = m[9], h = m[2], i = m[6], k = m[10];
  float ca = f * k - g * i, cb = g * h - e * k, cc = e * i - f * h;
  float det = a * ca + b * cb + d * cc;
  if (!(fabs(det) > 0.0f) || !isfinite(det)) return c;
  float3 r0 = (float3)(ca, d * i - b * k, b * g - d * f);
  float3 r1 = (float3)(cb, a * k - d * h, d * e - a * g);
  float3 r2 = (float3)(cc, b * h - a * i, a * f - b * e);
  return (float3)(dot(r0, c), dot(r1, c), dot(r2, c)) / det;
}

/* Sign-preserving power, so values below 0 stay finite and keep their side. */
static inline float3 vlbr_stream_power(float3 c, float exponent) {
  return copysign(pow(fabs(c), exponent), c);
}

/* Overflow is pinned to the largest float and NaN to 0, so finite input stays finite. */
static inline float3 vlbr_stream_finite(float3 c) {
  return select(clamp(c, -FLT_MAX, FLT_MAX), (float3)(0.0f), isnan(c));
}

/* The functional transform: first matrix, the gamma block as a power by its first value, second
 * matrix; direction 1 undoes it step by step in reverse. A gamma block that is off, or whose
 * power is not a positive finite number, is skipped. */
static inline float3 vlbr_stream_function(VLBR_StreamSpace space, int direction, float3 c) {
  float exponent = space.gamma.values[0];
  bool power = space.gamma.enabled && exponent > 0.0f && isfinite(exponent);
  if (direction == 0) {
    c = vlbr_stream_matrix(space.first_matrix.elements, c);
    if (power) c = vlbr_stream_power(c, exponent);
    c = vlbr_stream_matrix(space.second_matrix.elements, c);
  } else {
    c = vlbr_stream_matrix_inverse(space.second_matrix.elements, c);
    if (power) c = vlbr_stream_power(c, 1.0f / exponent);
    c = vlbr_stream_matrix_inverse(space.first_matrix.elements, c);
  }
  return vlbr_stream_finite(c);
}

/* Groups of 128 texels along a row (lut_bench StreamTransformPass, PoCL's CPU device): a device
 * like that runs a work-group as one loop over its work-items and works out what they all share
 * (the flags, the record's fields, the matrix inverses of the functional transform) once per
 * group, ahead of that loop. With groups of the SIMD width (8) an HD frame is 260 thousand groups,
 * and that set-up, with the registers it holds through the loop, cost a sixth of the pass. */
__attribute__((work_group_size_hint(128, 1, 1))) __kernel void kernel_stream_transform(
    VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, VLBR_TEXTURE_RO lut, VLBR_StreamSpace space, int direction,
    vlbr_bool lut_enabled, vlbr_bool apply_function, float impact) {
  int4 p = vlbr_position();
  int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  size_t at = vlbr_index(d, p.x, p.y, p.z);
  float4 s = vlbr_read_clamped(source, d, p, at);
  bool apply_lut = lut_enabled && !space.lut_is_identity;
  if (!apply_lut && !apply_function) {
    destination[at] = s;
    return;
  }
  float3 c = s.xyz;
  if (apply_function && direction == 0) c = vlbr_stream_function(space, direction, c);
  if (apply_lut) c = vlbr_lut3d(lut, (float4)(c, 0.0f)).xyz;
  if (apply_function && direction != 0) c = vlbr_stream_function(space, direction, c);
  /* The ends are exact (a blend would turn -0 into +0 at 0). */
  float3 mixed = impact == 1.0f ? c : impact == 0.0f ? s.xyz : s.xyz * (1.0f - impact) + c * impact;
  destination[at] = (float4)(mixed, s.w);
}
