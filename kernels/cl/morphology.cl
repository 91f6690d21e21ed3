// "kernel_dilate" and "kernel_erode": one direction of a separable maximum or minimum filter over
// red, green and blue; alpha is the centre texel's. `size` is a radius: the window is 2 size + 1
// texels along `direction`, edges clamped. The pass input is read at the output texel's
// centre-aligned position when the two sizes differ.

inline float4 morph_window(CTEXTURE input, TEXTURE output, int size, int2 direction, int is_max) {
  const int x = get_global_id(0), y = get_global_id(1), z = get_global_id(2);
  const int3 s = tex_size(input), d = tex_size(output);
  const int cx = (s.x == d.x) ? x : (int)floor(((float)x + 0.5f) * (float)s.x / (float)d.x);
  const int cy = (s.y == d.y) ? y : (int)floor(((float)y + 0.5f) * (float)s.y / (float)d.y);
  const int cz = (s.z == d.z) ? z : (int)floor(((float)z + 0.5f) * (float)s.z / (float)d.z);
  const float4 centre = tex_fetch(input, cx, cy, cz);
  float4 r = centre;
  for (int k = 1; k <= size; ++k) {
    const float4 a = tex_fetch(input, cx + k * direction.x, cy + k * direction.y, cz);
    const float4 b = tex_fetch(input, cx - k * direction.x, cy - k * direction.y, cz);
    r = is_max ? fmax(r, fmax(a, b)) : fmin(r, fmin(a, b));
  }
  r.w = centre.w;
  return r;
}

__kernel void kernel_dilate(CTEXTURE input, TEXTURE output, int size, int2 direction) {
  const int3 d = tex_size(output);
  if (get_global_id(0) >= d.x || get_global_id(1) >= d.y || get_global_id(2) >= d.z) return;
  tex_store(output, get_global_id(0), get_global_id(1), get_global_id(2), morph_window(input, output, size, direction, 1));
}

__kernel void kernel_erode(CTEXTURE input, TEXTURE output, int size, int2 direction) {
  const int3 d = tex_size(output);
  if (get_global_id(0) >= d.x || get_global_id(1) >= d.y || get_global_id(2) >= d.z) return;
  tex_store(output, get_global_id(0), get_global_id(1), get_global_id(2), morph_window(input, output, size, direction, 0));
}
