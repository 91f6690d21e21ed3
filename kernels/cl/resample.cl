// Resampling copies: destination texel (x, y) reads the source at its centre-aligned normalised
// position, edges clamped; the slices of a 3D texture map to the nearest source slice. All four
// components are resampled. The weights of every filter sum to 1, so a constant image stays
// constant, and each destination texel is written from the source only, so no pass runs in place
// unless the sizes match (then every filter reads the texel's own position first).

inline int resample_slice(int z, int from, int to) {
  return clamp((int)floor(((float)z + 0.5f) * (float)to / (float)from), 0, to - 1);
}

__kernel void kernel_bilinear(CTEXTURE source, TEXTURE destination) {
  const int x = get_global_id(0), y = get_global_id(1), z = get_global_id(2);
  const int3 d = tex_size(destination), s = tex_size(source);
  if (x >= d.x || y >= d.y || z >= d.z) return;
  tex_store(destination, x, y, z,
            tex_bilinear(source, tex_map(x, d.x, s.x), tex_map(y, d.y, s.y), resample_slice(z, d.z, s.z)));
}

// Catmull-Rom: sharp and interpolating (read at a texel's own centre it returns that texel), so it
// can overshoot next to a step.
__kernel void kernel_bicubic(CTEXTURE source, TEXTURE destination) {
  const int x = get_global_id(0), y = get_global_id(1), z = get_global_id(2);
  const int3 d = tex_size(destination), s = tex_size(source);
  if (x >= d.x || y >= d.y || z >= d.z) return;
  tex_store(destination, x, y, z,
            tex_bicubic(source, tex_map(x, d.x, s.x), tex_map(y, d.y, s.y), resample_slice(z, d.z, s.z)));
}

// The average over the destination texel's footprint, each source texel weighted by the part of it
// the footprint covers; an enlargement reads the one or two texels under the footprint.
__kernel void kernel_box_average(CTEXTURE source, TEXTURE destination) {
  const int x = get_global_id(0), y = get_global_id(1), z = get_global_id(2);
  const int3 d = tex_size(destination), s = tex_size(source);
  if (x >= d.x || y >= d.y || z >= d.z) return;
  const float sx = (float)s.x / (float)d.x, sy = (float)s.y / (float)d.y;
  tex_store(destination, x, y, z,
            tex_box_average(source, x * sx, (x + 1) * sx, y * sy, (y + 1) * sy, resample_slice(z, d.z, s.z)));
}
