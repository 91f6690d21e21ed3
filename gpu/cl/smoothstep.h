#pragma once
/* smoothstep(e0, e1, x) for OpenCL C kernels as inline arithmetic: on PoCL's CPU device the
 * builtin is an out-of-line call, which cost the passes that use it per texel most of their time.
 * For e1 > e0; no number gives 0, as the builtin's clamp does. */
static inline float vlbr_smoothstep(float e0, float e1, float x) {
  const float t = fmin(fmax((x - e0) / (e1 - e0), 0.0f), 1.0f);
  return t * t * (3.0f - 2.0f * t);
}
