#pragma once
/* The per-channel value transform of the channel split and merge (VLBR_ChannelTransformType in
 * kernels/kernels_abi.h), for a whole texel (channel_transform4) and, one way each, for one
 * channel (channel_forward, channel_inverse): the same text serves floats and float4s, as
 * select() and the ternary operator of OpenCL C work per component on vectors.
 *
 * Unknown types, inactive channels and direction 2 leave the values as they are. A beta that is
 * not a positive finite number counts as 1, and an alpha of at most 1e-6 gives the limit x / beta.
 * `log_alpha` is the host's log1p(alpha), the curve's scale wherever there is no mask; a mask
 * changes alpha per texel, and so its scale. Per texel the transform is straight-line arithmetic
 * (both sides of every choice computed, then selected), so the device can vectorise it. */

#include "gpu/abi/velumbra_abi.h"
#include "gpu/cl/exp_log.h"
#include "kernels/kernels_abi.h"

#define VLBR_DEFINE_CHANNEL_CURVES(T, suffix)                                                                        \
  static inline T channel_beta##suffix(T beta) { return select((T)(1.0f), beta, beta > 0.0f && isfinite(beta)); }   \
  static inline T channel_alpha##suffix(T alpha) { return select((T)(0.0f), alpha, isfinite(alpha)); }               \
                                                                                                                    \
  /* log1p(gain |x|) / scale, as log(gain) + log(|x|) where gain |x| would overflow; x / b where alpha              \
   * is too small for the curve */                                                                                  \
  static inline T channel_curve_forward##suffix(T v, T a, T b, T scale) {                                           \
    const T gain = a / b, t = fabs(v) * gain;                                                                       \
    const T l = select(vlbr_log1p##suffix(t), vlbr_log##suffix(gain) + vlbr_log##suffix(fabs(v)), t >= 1.0e30f);    \
    return select(v / b, copysign(l / scale, v), a > 1.0e-6f);                                                      \
  }                                                                                                                 \
                                                                                                                    \
  /* expm1(|x| scale) / gain, as exp(z - log(gain)) where expm1 alone would overflow first; x b where               \
   * alpha is too small for the curve */                                                                            \
  static inline T channel_curve_inverse##suffix(T v, T a, T b, T scale) {                                           \
    const T gain = a / b, z = fabs(v) * scale;                                                                      \
    const T e = select(vlbr_expm1##suffix(z) / gain, vlbr_exp##suffix(z - vlbr_log##suffix(gain)), z >= 80.0f);    \
    return select(v * b, copysign(e, v), a > 1.0e-6f);                                                              \
  }

VLBR_DEFINE_CHANNEL_CURVES(float, )
VLBR_DEFINE_CHANNEL_CURVES(float4, 4)

#undef VLBR_DEFINE_CHANNEL_CURVES

static inline float4 channel_transform4(float4 v, int type, uint4 active, int direction, float4 alpha, float4 beta,
                                        vlbr_bool has_mask, float4 mask, float4 log_alpha) {
  if (type != VLBR_ChannelTransformLog) return v;
  if (direction != VLBR_ChannelForward && direction != VLBR_ChannelInverse) return v;
  const float4 b = channel_beta4(beta), a = channel_alpha4(alpha) * mask;
  const float4 scale = has_mask ? vlbr_log1p4(a) : log_alpha;
  const float4 curved = direction == VLBR_ChannelForward ? channel_curve_forward4(v, a, b, scale)
                                                        : channel_curve_inverse4(v, a, b, scale);
  return select(v, curved, active != (uint4)(0u));
}

/* One channel without a mask, one way: the curve where `on` (the host binds 0 where the
 * transform leaves the channel as it is), else the value itself. */
static inline float channel_forward(float v, uint on, float alpha, float beta, float log_alpha) {
  return select(v, channel_curve_forward(v, channel_alpha(alpha), channel_beta(beta), log_alpha), on != 0u);
}

static inline float channel_inverse(float v, uint on, float alpha, float beta, float log_alpha) {
  return select(v, channel_curve_inverse(v, channel_alpha(alpha), channel_beta(beta), log_alpha), on != 0u);
}
