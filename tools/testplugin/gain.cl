typedef struct { float gain; int add; int invert; int red_only; float tint[4]; } Look;
__kernel void gain(__global const float4* source, __global float4* output, int width, int height, Look look) {
  const int x = get_global_id(0), y = get_global_id(1);
  if (x >= width || y >= height) return;
  const float4 in = source[y * width + x];
  float v[3] = {in.x, in.y, in.z};
  for (int c = 0; c < 3; ++c) {
    float o = look.add ? v[c] + (look.gain - 1.0f) : v[c] * look.gain;
    o *= look.tint[c];
    if (look.invert) o = 1.0f - o;
    if (look.red_only && c > 0) o = 0.0f;
    v[c] = o;
  }
  output[y * width + x] = (float4)(v[0], v[1], v[2], in.w);
}
