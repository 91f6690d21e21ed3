#pragma once
/* Natural logarithm and exponential for OpenCL C kernels (not C++), as inline branch-free
 * arithmetic: on PoCL's CPU device the builtin log, log1p, exp and expm1 are out-of-line scalar
 * calls of about 100 ns a value (a logarithm per texel cost five frame copies) and keep a kernel
 * from being vectorised, while these are a few multiplies and selects. Each comes for float
 * (vlbr_log) and float4 (vlbr_log4), is within 3 ulp of the exact value over the whole float
 * range and keeps the builtins' special values: log of 0 is -infinity, of a negative number NaN;
 * exp overflows to infinity and underflows to 0; NaN stays NaN. */

/* ln 2 in two parts: k x VLBR_LN2_HI is exact for every exponent k of a float. */
#define VLBR_LN2_HI 0.693359375f
#define VLBR_LN2_LO (-2.12194440e-4f)

/* One definition for a float type T with the int type I of its width; the ternary operator of
 * OpenCL C selects per component on vectors, so the same text serves both. */
#define VLBR_DEFINE_EXP_LOG(T, I, suffix)                                                                           \
  static inline T vlbr_log##suffix(T x) {                                                                           \
    /* Subnormals are scaled into the normal range first. */                                                        \
    const I tiny = x < FLT_MIN;                                                                                     \
    const I bits = as_##I(tiny ? x * 0x1.0p23f : x);                                                                \
    /* x = m 2^e with m in [sqrt(1/2), sqrt(2)), so that f = m - 1 is exact and small. */                           \
    const I e = (bits - 0x3f3504f3) >> 23;                                                                          \
    const T f = as_##T(bits - e * 0x800000) - 1.0f;                                                                 \
    /* log(1 + f) = 2 atanh(s) = 2s + s z R(z), s = f / (2 + f), z = s^2; R minimax for |s| <= 0.1716 */            \
    const T s = f / (2.0f + f), z = s * s;                                                                          \
    const T r = z * (0.66666662693f + z * (0.40000972152f + z * (0.28498786688f + z * 0.24279078841f)));            \
    const T k = convert_##T(e) - (tiny ? (T)(23.0f) : (T)(0.0f));                                                   \
    const T l = k * VLBR_LN2_HI + (k * VLBR_LN2_LO + (f - s * (f - r)));                                            \
    /* 0, negative numbers, infinity and NaN */                                                                     \
    const T special = x == 0.0f ? (T)(-INFINITY) : (x < 0.0f ? (T)(NAN) : x);                                       \
    return x > 0.0f && x < INFINITY ? l : special;                                                                  \
  }                                                                                                                 \
                                                                                                                    \
  /* log(1 + t), exact for small t: log(u) t / (u - 1) with u = 1 + t cancels the rounding of u. */                 \
  static inline T vlbr_log1p##suffix(T t) {                                                                         \
    const T u = 1.0f + t;                                                                                           \
    const T l = u < INFINITY ? vlbr_log##suffix(u) * (t / (u - 1.0f)) : u;                                          \
    return u == 1.0f ? t : l;                                                                                       \
  }                                                                                                                 \
                                                                                                                    \
  /* x = k ln 2 + r with |r| <= ln 2 / 2 for |x| <= 104 (held there: beyond it exp is 0 or infinity                 \
   * anyway); returns expm1(r) and 2^k as the product of two halves (`scale_a`, `scale_b`), each a normal float     \
   * for every k of that range. */                                                                                  \
  static inline T vlbr_exp_reduced##suffix(T x, T* scale_a, T* scale_b) {                                           \
    const T held = fmin(fmax(x, (T)(-104.0f)), (T)(104.0f));                                                        \
    const I k = convert_##I(held * 1.44269504f + (held < 0.0f ? (T)(-0.5f) : (T)(0.5f)));                           \
    const T kf = convert_##T(k);                                                                                    \
    const T r = (held - kf * VLBR_LN2_HI) - kf * VLBR_LN2_LO;                                                       \
    const I k1 = k >> 1;                                                                                            \
    *scale_a = as_##T((k1 + 127) << 23);                                                                            \
    *scale_b = as_##T((k - k1 + 127) << 23);                                                                        \
    /* Taylor series to r^8: the first term left out is below 2^-27 of expm1(r). */                                 \
    const T q = r * (1.0f / 720.0f + r * (1.0f / 5040.0f + r * (1.0f / 40320.0f)));                                 \
    return r + r * r * (0.5f + r * (1.0f / 6.0f + r * (1.0f / 24.0f + r * (1.0f / 120.0f + q))));                   \
  }                                                                                                                 \
                                                                                                                    \
  static inline T vlbr_exp##suffix(T x) {                                                                           \
    T scale_a, scale_b;                                                                                             \
    const T p = vlbr_exp_reduced##suffix(x, &scale_a, &scale_b);                                                    \
    return isnan(x) ? x : ((1.0f + p) * scale_a) * scale_b;                                                         \
  }                                                                                                                 \
                                                                                                                    \
  /* exp(x) - 1, exact for small x: 2^k p + (2^k - 1), whose second term is exact for |k| <= 24; above              \
   * 2^60 the 1 no longer counts and 2^k alone may overflow, so it is exp(x) there. */                              \
  static inline T vlbr_expm1##suffix(T x) {                                                                         \
    T scale_a, scale_b;                                                                                             \
    const T p = vlbr_exp_reduced##suffix(x, &scale_a, &scale_b);                                                    \
    const T scale = scale_a * scale_b;                                                                              \
    const T e = x > 60.0f ? ((1.0f + p) * scale_a) * scale_b : scale * p + (scale - 1.0f);                          \
    return isnan(x) ? x : e;                                                                                        \
  }

VLBR_DEFINE_EXP_LOG(float, int, )
VLBR_DEFINE_EXP_LOG(float4, int4, 4)

#undef VLBR_DEFINE_EXP_LOG
