#include "engine/look/cl/look_colour.h"

/* Gate weave: the frame moved as film wanders in a projector gate. Destination pixel p (in pixels,
 * texel centres at +0.5) shows the source at
 *
 *   c + scale * R(-angle) * (p - c - t),   c = the frame centre, t = (translate_x * width,
 *                                                                   translate_y * height),
 *
 * so a feature moves by t, turns by `angle` radians about the centre (from +x towards +y, in
 * square pixels) and, for a scale below 1, grows about the centre (zooming in hides the edges the
 * move uncovers). The source is sampled with Catmull-Rom, which keeps the frame sharp at the
 * sub-pixel offsets of a weave and gives each texel back exactly when nothing moves; beyond the
 * edges the border texels repeat. Alpha moves with the colour. Sample positions are held within
 * two texels of the frame (all border beyond) and texels within +-2^64, so no move, however
 * wild, reaches an undefined conversion or an infinity. */

/* The four Catmull-Rom weights around texel coordinate q (texel i has its centre at i). */
static inline float4 vlbr_weave_weights(float q, int* first) {
  float f = floor(q);
  *first = (int)f - 1;
  return vlbr_catmull_rom(q - f);
}

static inline float4 vlbr_weave_sample(VLBR_TEXTURE_RO t, float2 q, int z) {
  /* On a texel centre the filter is that texel alone: read it as it is (a sum would turn -0
   * into +0), which also makes an unmoved frame an exact copy. */
  float2 whole = floor(q);
  if (q.x == whole.x && q.y == whole.y) return vlbr_fetch(t, (int)whole.x, (int)whole.y, z);
  int x0, y0;
  float4 wx = vlbr_weave_weights(q.x, &x0), wy = vlbr_weave_weights(q.y, &y0);
  float wxs[4] = {wx.x, wx.y, wx.z, wx.w}, wys[4] = {wy.x, wy.y, wy.z, wy.w};
  float4 sum = 0.0f;
  for (int j = 0; j < 4; ++j) {
    if (wys[j] == 0.0f) continue;
    float4 row = 0.0f;
    for (int i = 0; i < 4; ++i) {
      if (wxs[i] != 0.0f) row += wxs[i] * vlbr_scene_in4(vlbr_fetch(t, x0 + i, y0 + j, z));
    }
    sum += wys[j] * row;
  }
  return sum;
}

__kernel void kernel_gate_weave(VLBR_TEXTURE_RO source, VLBR_TEXTURE destination, float scale, float translate_x,
                                float translate_y, float angle) {
  int4 p = vlbr_position();
  int4 d = vlbr_size(destination);
  if (!vlbr_inside(d, p.x, p.y, p.z)) return;
  int4 s = vlbr_size(source);

  /* Work in the source's pixels; a destination of another size maps onto it centre-aligned. */
  float2 size = (float2)(s.x, s.y);
  float2 centre = 0.5f * size;
  float2 position = ((float2)(p.x, p.y) + 0.5f) * size / (float2)(d.x, d.y);
  float2 offset = position - centre - (float2)(translate_x, translate_y) * size;
  float c = cos(angle), n = sin(angle);
  float2 turned = (float2)(c * offset.x + n * offset.y, c * offset.y - n * offset.x);
  float2 at = centre + scale * turned - 0.5f;
  at = fmin(fmax(at, (float2)(-2.0f)), size + 1.0f); /* fmax first: a NaN becomes -2 */

  int z = min(p.z, s.z - 1);
  destination[vlbr_index(d, p.x, p.y, p.z)] = vlbr_weave_sample(source, at, z);
}
