// One-channel float planes: the buffers that the channel split writes and the convolutions and the
// merge read, rows of `width` floats one after the other, no header. Coordinates between a plane
// and a texture of another size are centre-aligned and normalised, and edges clamp, as for textures.

inline float plane_fetch(__global const float* plane, int width, int height, int x, int y) {
  return plane[clamp(x, 0, width - 1) + width * clamp(y, 0, height - 1)];
}

inline float plane_bilinear(__global const float* plane, int width, int height, float x, float y) {
  const float fx = floor(x), fy = floor(y);
  const int ix = (int)fx, iy = (int)fy;
  const float ax = x - fx, ay = y - fy;
  const float top = mix(plane_fetch(plane, width, height, ix, iy), plane_fetch(plane, width, height, ix + 1, iy), ax);
  const float bottom =
      mix(plane_fetch(plane, width, height, ix, iy + 1), plane_fetch(plane, width, height, ix + 1, iy + 1), ax);
  return mix(top, bottom, ay);
}
