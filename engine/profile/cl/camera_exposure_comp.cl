#include "engine/look/cl/look_colour.h"

/* Exposure trim of camera footage, in stops.
 *
 * Which model: an offset. The camera entry's stream transform is the identity, so the frame
 * reaches this pass still in the camera's own log encoding, the one its camera profile LUT reads
 * next. In a log encoding a stop is a fixed step of code value, so a trim of c stops adds c steps
 * to red, green and blue alike (a gain of 2^c would be the same trim on linear light, but scaling
 * log code values would move the black point and bend the tone curve). Cine camera log curves
 * spend about 0.075 of their code range per stop (13 to 14 stops from black to clip); that step
 * is the one used here, whatever the camera.
 *
 * c = 0 leaves every texel bit for bit as it was (NaN and signed zeros included); brightness rises
 * monotonically with c; finite input stays finite (the sum is held at +-FLT_MAX). Alpha passes
 * through. */

#define VLBR_CAMERA_LOG_STOP 0.075f

__kernel void kernel_velumbra_camera_exposure_comp(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination,
                                                   float compensation) {
  int4 p = vlbr_position();
  int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  size_t at = vlbr_index(d, p.x, p.y, p.z);
  float4 texel = vlbr_read_clamped(source, d, p, at);
  if (compensation != 0.0f) {
    float offset = compensation * VLBR_CAMERA_LOG_STOP;  /* its own statement: never fused */
    texel.xyz = vlbr_finite(texel.xyz + offset);
  }
  destination[at] = texel;
}
