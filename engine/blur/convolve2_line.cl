// "kernel_convolve2_line": one direction of the fast blur. Each of the `count` sample pairs reads
// the input bilinearly at +/- offsets[i] texels along `direction` from the output texel's
// centre-aligned position and adds weights[i] times both reads; a bilinear read at a fractional
// offset gives two neighbouring taps of the folded Gaussian at once. Red, green and blue are
// blurred; alpha is the input's at the centre. Edges clamp.

__kernel void kernel_convolve2_line(CTEXTURE input, TEXTURE output, __global const float* weights,
                                    __global const float* offsets, int count, float2 direction) {
  const int x = get_global_id(0), y = get_global_id(1), z = get_global_id(2);
  const int3 d = tex_size(output), s = tex_size(input);
  if (x >= d.x || y >= d.y || z >= d.z) return;
  const float2 p = (float2)(tex_map(x, d.x, s.x), tex_map(y, d.y, s.y));
  const int sz = clamp((int)floor(((float)z + 0.5f) * (float)s.z / (float)d.z), 0, s.z - 1);
  float4 sum = (float4)(0.0f);
  for (int i = 0; i < count; ++i) {
    const float2 o = direction * offsets[i];
    sum += weights[i] * (tex_bilinear(input, p.x + o.x, p.y + o.y, sz) + tex_bilinear(input, p.x - o.x, p.y - o.y, sz));
  }
  sum.w = tex_bilinear(input, p.x, p.y, sz).w;
  tex_store(output, x, y, z, sum);
}
