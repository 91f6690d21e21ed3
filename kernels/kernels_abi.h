#pragma once
// Values shared by the host classes of the generic image kernels and their OpenCL C functions.
// Included from C++ and from the kernel library, so it holds only plain enumerations.

#ifdef __cplusplus
#include <cstdint>
namespace velumbra {
#define VLBR_ENUM(name) enum name : int32_t
#else
#define VLBR_ENUM(name) enum name
#endif

// Edge handling of the separable convolutions: where a tap falls outside the channel.
VLBR_ENUM(VLBR_EdgeMode){
    VLBR_EdgeClamp = 0,   // repeat the edge texel (what every pass uses)
    VLBR_EdgeMirror = 1,  // reflect about the edge texel
    VLBR_EdgeZero = 2,    // outside texels count as 0
};

// How the blend kernel combines its overlay o with its source s before the opacity mixes them:
// result = s + (blend(s, o) - s) * opacity * mask. A name apart from the state's
// VLBR_BlendingMode (how a look is laid over the frame): the film-look passes include both.
VLBR_ENUM(VLBR_BlendKernelMode){
    VLBR_BlendNormal = 0,    // blend = o
    VLBR_BlendAdd = 1,       // blend = s + o
    VLBR_BlendMultiply = 2,  // blend = s * o
    VLBR_BlendLighten = 3,   // blend = max(s, o)
    VLBR_BlendDarken = 4,    // blend = min(s, o)
};

// The per-channel value transform of the channel split and merge. Type 0 is the only kind: a
// symmetric logarithmic compression y = sign(x) log1p(alpha |x| / beta) / log1p(alpha), whose
// exact inverse is x = sign(y) beta expm1(|y| log1p(alpha)) / alpha. It keeps 0 at 0 and beta at 1,
// squeezes highlights far above 1 so a blur of them stays local, and stays finite for every finite
// input. As alpha tends to 0 it tends to x / beta, which is what it computes for alpha <= 1e-6.
VLBR_ENUM(VLBR_ChannelTransformType){
    VLBR_ChannelTransformLog = 0,
};

// Which way a split or merge applies the transform. A split in one direction is undone by a merge
// in the other; 2 leaves the values as they are.
VLBR_ENUM(VLBR_ChannelDirection){
    VLBR_ChannelForward = 0,
    VLBR_ChannelInverse = 1,
    VLBR_ChannelNone = 2,
};

#undef VLBR_ENUM
#ifdef __cplusplus
}  // namespace velumbra
#endif
