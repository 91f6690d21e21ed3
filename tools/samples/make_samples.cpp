// Writes the bundled sample frames: a grey ramp, colour patches and a synthetic outdoor scene.
// They are made, not shipped, so the repository holds no binary images and every machine gets the
// same pixels. 16-bit PNG keeps smooth gradients free of banding before the grain goes on.
//
// usage: velumbra-make-samples OUTPUT_FOLDER [WIDTH HEIGHT]

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Scene-linear value to the display encoding the PNG files carry (sRGB-like 2.2 gamma).
float encode(float linear) { return std::pow(std::clamp(linear, 0.0f, 1.0f), 1.0f / 2.2f); }

cv::Vec3f encode(cv::Vec3f linear) {
  return {encode(linear[0]), encode(linear[1]), encode(linear[2])};
}

// Eleven grey steps from black to white across the top, a smooth ramp across the bottom.
cv::Mat3f grey_ramp(int width, int height) {
  cv::Mat3f image(height, width);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float t = static_cast<float>(x) / static_cast<float>(width - 1);
      float v = y < height / 2 ? std::floor(t * 10.999f) / 10.0f : t;
      image(y, x) = cv::Vec3f(v, v, v);
    }
  }
  return image;
}

// A 6 x 4 chart of patches (display-referred values, stored as BGR like every OpenCV image).
cv::Mat3f colour_patches(int width, int height) {
  static const float rgb[24][3] = {
      {0.45f, 0.32f, 0.26f}, {0.76f, 0.58f, 0.50f}, {0.36f, 0.48f, 0.61f}, {0.35f, 0.42f, 0.26f},
      {0.51f, 0.50f, 0.69f}, {0.39f, 0.74f, 0.67f}, {0.85f, 0.48f, 0.18f}, {0.29f, 0.36f, 0.64f},
      {0.76f, 0.33f, 0.38f}, {0.36f, 0.24f, 0.42f}, {0.62f, 0.74f, 0.25f}, {0.89f, 0.63f, 0.17f},
      {0.17f, 0.24f, 0.58f}, {0.27f, 0.58f, 0.29f}, {0.69f, 0.19f, 0.22f}, {0.93f, 0.78f, 0.13f},
      {0.73f, 0.33f, 0.59f}, {0.00f, 0.52f, 0.63f}, {0.95f, 0.95f, 0.94f}, {0.78f, 0.79f, 0.78f},
      {0.63f, 0.63f, 0.63f}, {0.48f, 0.48f, 0.48f}, {0.33f, 0.33f, 0.33f}, {0.20f, 0.20f, 0.20f},
  };
  cv::Mat3f image(height, width, cv::Vec3f(0.05f, 0.05f, 0.05f));
  int margin = width / 60;
  int cell_w = (width - margin) / 6, cell_h = (height - margin) / 4;
  for (int i = 0; i < 24; ++i) {
    cv::Rect cell(margin + (i % 6) * cell_w, margin + (i / 6) * cell_h, cell_w - margin,
                  cell_h - margin);
    image(cell).setTo(cv::Vec3f(rgb[i][2], rgb[i][1], rgb[i][0]));
  }
  return image;
}

float hash_noise(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Smooth value noise summed over octaves: hills, clouds and foliage texture.
float fractal_noise(float x, float y, int octaves) {
  float sum = 0, amplitude = 0.5f;
  for (int o = 0; o < octaves; ++o) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float top = hash_noise(xi, yi) * (1 - fx) + hash_noise(xi + 1, yi) * fx;
    float bottom = hash_noise(xi, yi + 1) * (1 - fx) + hash_noise(xi + 1, yi + 1) * fx;
    sum += amplitude * (top * (1 - fy) + bottom * fy);
    amplitude *= 0.5f;
    x *= 2.03f;
    y *= 2.03f;
  }
  return sum;
}

// Landscape in scene-linear light (colours as OpenCV's BGR): blue sky with a low sun, clouds, two ranges of hills,
// a meadow and a dark tree line, so highlights, midtones and shadows all carry grain.
cv::Mat3f outdoor_scene(int width, int height) {
  cv::Mat3f image(height, width);
  const float sun_x = 0.72f, sun_y = 0.30f;
  const float aspect = static_cast<float>(width) / height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
      float sun_d = std::hypot((u - sun_x) * aspect, v - sun_y);
      cv::Vec3f sky = cv::Vec3f(0.55f, 0.36f, 0.22f) * (1.0f - v) + cv::Vec3f(0.80f, 0.62f, 0.46f) * v;
      sky += cv::Vec3f(0.9f, 0.75f, 0.55f) * std::exp(-sun_d * 9.0f) +
             cv::Vec3f(3.0f, 2.8f, 2.4f) * std::exp(-sun_d * 60.0f);
      float cloud = std::max(0.0f, fractal_noise(u * 6, v * 14, 5) - 0.52f) * 2.2f;
      cv::Vec3f colour = sky * (1 - cloud) + cv::Vec3f(0.70f, 0.66f, 0.70f) * cloud;

      float far_hills = 0.55f + 0.08f * fractal_noise(u * 3, 1.0f, 4);
      float near_hills = 0.66f + 0.10f * fractal_noise(u * 2 + 7, 3.0f, 5);
      if (v > far_hills) colour = cv::Vec3f(0.30f, 0.28f, 0.22f) * (0.8f + 0.3f * fractal_noise(u * 20, v * 20, 3));
      if (v > near_hills) {
        float meadow = 0.6f + 0.6f * fractal_noise(u * 40, v * 60, 4);
        colour = cv::Vec3f(0.05f, 0.16f, 0.12f) * meadow * (0.6f + (v - near_hills) * 1.5f);
      }
      // A tree line whose crowns and far edge are ragged, as foliage is.
      float trees = 0.74f + 0.12f * fractal_noise(u * 30, 5.0f, 4) + std::max(0.0f, u - 0.35f) * 1.2f;
      if (v > trees) colour = cv::Vec3f(0.012f, 0.030f, 0.022f) * (1 + fractal_noise(u * 90, v * 90, 2));
      image(y, x) = encode(colour);
    }
  }
  return image;
}

bool write_16bit(const std::filesystem::path& path, const cv::Mat3f& image) {
  cv::Mat out;
  image.convertTo(out, CV_16UC3, 65535.0);
  if (!cv::imwrite(path.string(), out)) {
    std::fprintf(stderr, "velumbra-make-samples: could not write %s\n", path.c_str());
    return false;
  }
  std::printf("%s\n", path.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 4) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [WIDTH HEIGHT]\n", argv[0]);
    return 2;
  }
  int width = argc == 4 ? std::atoi(argv[2]) : 1280;
  int height = argc == 4 ? std::atoi(argv[3]) : 720;
  if (width < 16 || height < 16 || width > 16384 || height > 16384) {
    std::fprintf(stderr, "velumbra-make-samples: size %dx%d is outside 16..16384\n", width, height);
    return 2;
  }
  std::filesystem::path folder = argv[1];
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    std::fprintf(stderr, "velumbra-make-samples: cannot create %s: %s\n", folder.c_str(),
                 error.message().c_str());
    return 1;
  }
  bool ok = write_16bit(folder / "grey_ramp.png", grey_ramp(width, height)) &&
            write_16bit(folder / "colour_patches.png", colour_patches(width, height)) &&
            write_16bit(folder / "outdoor_scene.png", outdoor_scene(width, height));
  return ok ? 0 : 1;
}
