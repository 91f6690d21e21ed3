// The overlay pass: fitting an overlay to the frame, the caches of decoded overlay images, and the
// drawing on the device.

#include "engine/output/overlay_kernel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <opencv2/imgcodecs.hpp>

#include "engine/output/overlay_images.h"
#include "gpu/device.h"
#include "gpu/testing/dispatch_recorder.h"
#include "gpu/testing/gpu_test.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;

// Full amount, frame alpha left alone, and overlay alpha used as a blend weight. With the last
// flag false the overlay acts as a stencil instead, as the "stencil" case further down shows.
constexpr OverlayKernel::Options over{1.0f, false, true};

// The legend's size; its texels are never read here (the resizes are only recorded).
std::shared_ptr<TextureHolder> legend_sized_overlay() {
  // Created on the first call and shared from then on, so each caller passes the very same
  // texture. The resize test relies on that when it sets this overlay a second time and expects no
  // new dispatch.
  static const auto overlay = make_texture(3840, 2160);
  return overlay;
}

// Size of the resized overlay in texels and the position of its top left corner in the
// destination.
struct Fit {
  size_t width, height;
  float x, y;
};

// Without a resized overlay the size reads 0 x 0, but the offset still comes from the pass. The 1
// x 1080 case therefore also checks that the offset is zero when there is nothing to draw.
Fit fit_of(const OverlayKernel& pass) {
  const auto& resized = pass.resized();
  if (!resized) return {0, 0, pass.offset()[0], pass.offset()[1]};
  return {resized->get_width(), resized->get_height(), pass.offset()[0], pass.offset()[1]};
}

// The overlay keeps its 16:9 shape, takes the smaller of the two scales and is centred on the
// other axis. For 2048 x 1556 the width decides: 2160 * 2048 / 3840 = 1152 rows, and (1556 - 1152)
// / 2 = 202. For 2560 x 1080 the height decides: 1920 columns, and (2560 - 1920) / 2 = 320. For
// 1000 x 1000 the height of 562.5 becomes 562, which gives a whole offset of 219. At a width of 1
// the height falls below one texel, so there is no overlay.
TEST(OverlayKernel, FitsTheOverlayToTheDestination) {
  const struct {
    size_t width, height;
    overlay::Resolution resolution;
    Fit fit;  // a resized size of 0 x 0: no overlay
  } cases[] = {
      {1920, 1080, overlay::resolution_4k, {1920, 1080, 0, 0}},
      {1024, 576, overlay::resolution_1k, {1024, 576, 0, 0}},
      {2048, 1556, overlay::resolution_4k, {2048, 1152, 0, 202}},
      {1000, 1000, overlay::resolution_1k, {1000, 562, 0, 219}},
      {2560, 1080, overlay::resolution_4k, {1920, 1080, 320, 0}},
      {1, 1080, overlay::resolution_1k, {0, 0, 0, 0}},
  };
  // Has to exist before the passes are built, because constructing a pass already dispatches the
  // resize.
  DispatchRecorder recorder;  // records the resizes without running them
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.width) + " x " + ::testing::PrintToString(c.height));
    const auto destination = make_texture(c.width, c.height);
    EXPECT_EQ(overlay::resolution_from(destination), c.resolution);
    OverlayKernel pass(queue(), destination, destination, legend_sized_overlay(), over, ResampleKernel::bicubic, true,
                       kernel_library());
    const Fit fit = fit_of(pass);
    EXPECT_EQ(fit.width, c.fit.width);
    EXPECT_EQ(fit.height, c.fit.height);
    EXPECT_EQ(fit.x, c.fit.x);
    EXPECT_EQ(fit.y, c.fit.y);
  }
}

// A pass moved to a frame of another shape takes the new offset on both axes; a destination of
// the same size resizes nothing again.
TEST(OverlayKernel, ResizesOnlyWhenTheDestinationSizeChanges) {
  DispatchRecorder recorder;
  OverlayKernel pass(queue(), make_texture(2048, 1556), make_texture(2048, 1556), legend_sized_overlay(), over,
                     ResampleKernel::bicubic, true, kernel_library());
  EXPECT_EQ(recorder.names(), std::vector<std::string>{"kernel_bicubic"});
  const auto resized = pass.resized();
  // A different texture of equal size, followed by the same overlay again: neither may add a
  // dispatch, so the count stays at 1.
  pass.set_destination(make_texture(2048, 1556));
  pass.set_overlay(legend_sized_overlay());
  EXPECT_EQ(pass.resized(), resized);
  EXPECT_EQ(recorder.dispatches().size(), 1u);

  // The offset goes from (0, 202) to (320, 0). Both axes change, so a value left over from the
  // earlier fit would show on either one.
  pass.set_destination(make_texture(2560, 1080));
  const Fit fit = fit_of(pass);
  EXPECT_EQ(fit.x, 320.0f);
  EXPECT_EQ(fit.y, 0.0f);
  EXPECT_EQ(recorder.dispatches().size(), 2u);
}

// The limits are inclusive: 1024 is still 1K and 4096 still 4K, while one texel more moves to the
// next step. The textures are one row high, so the height plays no part. A null texture falls back
// to 1K.
TEST(OverlayImages, ResolutionFollowsTheWidth) {
  const struct {
    size_t width;
    overlay::Resolution resolution;
  } cases[] = {{1024, overlay::resolution_1k}, {1025, overlay::resolution_4k}, {4096, overlay::resolution_4k},
               {4097, overlay::resolution_8k}};
  for (const auto& c : cases) EXPECT_EQ(overlay::resolution_from(make_texture(c.width, 1)), c.resolution) << c.width;
  EXPECT_EQ(overlay::resolution_from(nullptr), overlay::resolution_1k);
}

// cv::Mat takes rows before columns, so the image is 3 wide and 2 high. Equal greys encode to
// equal bytes and different greys to different ones, which the cache tests use to tell a hit from
// a miss.
std::vector<unsigned char> small_png(int grey) {
  std::vector<unsigned char> bytes;
  cv::imencode(".png", cv::Mat(2, 3, CV_8UC4, cv::Scalar(grey, grey, grey, 255)), bytes);
  return bytes;
}

// A decoded texture is found again by its bytes, the queue and the stream type. The resolution and
// the address of the bytes don't separate entries: asking for 8K with the same PNG returns the
// texture decoded for 1K.
TEST(OverlayImages, DecodesOncePerQueueAndSpaceType) {
  overlay::false_color_scale_image cache;
  const auto png = small_png(128);
  _VLBR_StreamSpace_ rec709, camera;
  camera.type = kCameraStreamType;
  const auto first = cache.get(queue(), overlay::resolution_1k, png, rec709);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->get_width(), 3u);
  EXPECT_EQ(cache.get(queue(), overlay::resolution_1k, png, rec709), first);
  EXPECT_EQ(cache.get(queue(), overlay::resolution_8k, png.data(), png.size(), rec709), first) << "equal bytes";
  EXPECT_NE(cache.get(queue(), overlay::resolution_1k, png, camera), first);
  EXPECT_NE(cache.get(queue(), overlay::resolution_1k, small_png(64), rec709), first);

  // The lease stays in scope to the end of the test, so the second queue is held while its texture
  // is in use.
  const CommandQueueLease other = gpu_device_cache().lease_default_command_queue();
  ASSERT_TRUE(other);
  const auto elsewhere = cache.get(other.get(), overlay::resolution_1k, png, rec709);
  ASSERT_TRUE(elsewhere);
  EXPECT_NE(elsewhere, first);
}

// The compiled-in legend: every resolution is one decoded image of 3840 x 2160.
TEST(OverlayImages, TheLegendResolutionsShareOneTexture) {
  // legend_images.cpp points the 4K and 8K names at the 1K bytes, so a cache that compares content
  // ends up with a single texture for the three resolutions.
  for (const overlay::image_cache* cache : std::initializer_list<const overlay::image_cache*>{
           &overlay::false_color_gradient_image::shared(), &overlay::false_color_scale_image::shared()}) {
    SCOPED_TRACE(cache->id());
    ASSERT_EQ(cache->available().size(), 3u);
    const auto texture = cache->get(queue(), overlay::resolution_4k);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->get_width(), 3840u);
    EXPECT_EQ(texture->get_height(), 2160u);
    EXPECT_EQ(cache->get(queue()), texture);
    EXPECT_EQ(cache->get(queue(), overlay::resolution_8k), texture);
  }
  EXPECT_EQ(overlay::false_color_gradient_image::shared().id(), 3u);
  EXPECT_EQ(overlay::false_color_scale_image::shared().id(), 2u);
}

// A host's purge or unload empties the caches; the next lookup decodes again.
TEST(OverlayImages, ClearingForgetsTheDecodedTextures) {
  // A cache of its own, so clear() here leaves the shared ones alone. The second half goes through
  // clear_caches(), which has to reach the shared instances.
  overlay::false_color_scale_image cache;
  const _VLBR_StreamSpace_ space;
  const auto png = small_png(90);
  const auto first = cache.get(queue(), overlay::resolution_1k, png, space);
  cache.clear();
  const auto again = cache.get(queue(), overlay::resolution_1k, png, space);
  ASSERT_TRUE(again);
  EXPECT_NE(again, first);

  const auto legend = overlay::false_color_gradient_image::shared().get(queue());
  overlay::clear_caches();
  const auto decoded_again = overlay::false_color_gradient_image::shared().get(queue());
  ASSERT_TRUE(decoded_again);
  EXPECT_NE(decoded_again, legend);
}

// What cannot be decoded or read gives no overlay and is not remembered: the next lookup tries again.
TEST(OverlayImages, BadInputGivesNoOverlayAndIsTriedAgain) {
  overlay::false_color_gradient_image cache;
  const _VLBR_StreamSpace_ space;
  // Begins with the first four bytes of the PNG signature and then departs from it, so looking at
  // the opening bytes alone would not reject it.
  const std::vector<unsigned char> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(cache.get(queue(), overlay::resolution_1k, junk, space));
  EXPECT_FALSE(cache.get(queue(), overlay::resolution_1k, std::vector<unsigned char>{}, space));
  // The length is not zero, so the null pointer itself has to be noticed; a check for empty input
  // would let it through.
  EXPECT_FALSE(cache.get(queue(), overlay::resolution_1k, static_cast<const unsigned char*>(nullptr), 10, space));

  const std::string path = (std::filesystem::path(::testing::TempDir()) / "velumbra_overlay_test.png").string();
  // A file left by an earlier run would make the "no file" lookup succeed.
  std::filesystem::remove(path);
  EXPECT_FALSE(cache.get(queue(), overlay::resolution_1k, path, space)) << "no file";
  EXPECT_FALSE(cache.get(queue(), overlay::resolution_1k, std::filesystem::path(path).parent_path().string(), space))
      << "a folder";
  const auto png = small_png(200);
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next lookup reads it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  const auto texture = cache.get(queue(), overlay::resolution_1k, path, space);
  ASSERT_TRUE(texture) << "the same path once the file is there";
  // The path and the bytes lead to the same entry, so a file is cached by its content and not by
  // its name.
  EXPECT_EQ(cache.get(queue(), overlay::resolution_1k, png, space), texture);
  std::filesystem::remove(path);
}

// On the device, an overlay of the frame's size (resized exactly) over a frame of distinct texels.
TEST(OverlayKernel, DrawsOpaqueTexelsAndLeavesTransparentOnesBitExact) {
  constexpr size_t w = 4, h = 2;
  std::vector<float> frame = testing::ramp(w * h * 4);
  // Negative zero equals zero under ==, and blending with weight 0 would turn it into +0 (-0 * 1 +
  // 0 * 0). The memcmp below catches that, so an uncovered texel has to be passed through without
  // arithmetic.
  frame[0] = -0.0f;
  // Per texel: transparent white, opaque (255/256), half, a quarter, transparent, opaque, ...
  const float alphas[w * h] = {0.0f, 255.0f / 256.0f, 0.5f, 0.25f, 0.0f, 1.0f, 0.75f, 0.0f};
  std::vector<float> image;
  for (size_t i = 0; i < w * h; ++i) image.insert(image.end(), {0.1f * float(i), 0.5f, 0.9f, alphas[i]});
  const auto overlay = make_texture(w, h, 1, image);

  const struct {
    const char* name;
    OverlayKernel::Options options;
    // The expected weight of the overlay per texel: alpha times amount for "over", so 0.5 at half
    // amount gives 0.25. An alpha of 255/256 counts as fully opaque. The stencil gives 0 or 1,
    // with 0.5 already drawn and 0.25 not.
    float coverage[w * h];
    bool alpha_written;
  } cases[] = {
      {"over", {1.0f, false, true}, {0, 1, 0.5f, 0.25f, 0, 1, 0.75f, 0}, false},
      {"over at half amount", {0.5f, false, true}, {0, 0.5f, 0.25f, 0.125f, 0, 0.5f, 0.375f, 0}, false},
      {"stencil", {1.0f, false, false}, {0, 1, 1, 0, 0, 1, 1, 0}, false},
      {"over with alpha", {1.0f, true, true}, {0, 1, 0.5f, 0.25f, 0, 1, 0.75f, 0}, true},
      {"no amount", {0.0f, true, true}, {0, 0, 0, 0, 0, 0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Source and destination are separate, so texels without coverage must still be copied across.
    const auto source = make_texture(w, h, 1, frame), destination = make_texture(w, h);
    OverlayKernel pass(queue(), source, destination, overlay, c.options, ResampleKernel::bicubic, true,
                       kernel_library());
    pass.process();
    const std::vector<float> out = read(destination);
    for (size_t i = 0; i < w * h; ++i) {
      const float k = c.coverage[i];
      for (int ch = 0; ch < 4; ++ch) {
        const float s = frame[4 * i + ch], o = image[4 * i + ch];
        const float got = out[4 * i + ch];
        // Covers alpha as well, even where alpha is written: at coverage 0 the texel keeps its
        // bits in each of the four channels.
        if (k == 0) {
          EXPECT_EQ(std::memcmp(&got, &s, sizeof(float)), 0) << "texel " << i << " channel " << ch;
        } else if (ch < 3) {
          if (k == 1) {
            EXPECT_EQ(got, o) << "texel " << i << " channel " << ch;
          }
          EXPECT_NEAR(got, s * (1 - k) + o * k, 1e-6f) << "texel " << i << " channel " << ch;
        } else {
          // Written alpha follows the "over" rule: a frame alpha of 0.5 under coverage 0.25 gives
          // 0.25 + 0.5 * 0.75 = 0.625.
          EXPECT_NEAR(got, c.alpha_written ? k + s * (1 - k) : s, 1e-6f) << "texel " << i << " alpha";
        }
      }
    }
  }
}

// A narrower overlay is centred: rows above and below it keep the frame bit for bit, and the
// overlay's texels are copied as they are, not resampled again.
TEST(OverlayKernel, PlacesTheResizedOverlayAtItsOffset) {
  // The 4 x 2 overlay is doubled to 8 x 4, so it fills the width and starts at row (8 - 4) / 2 =
  // 2.
  constexpr size_t w = 8, h = 8;
  const std::vector<float> frame = testing::ramp(w * h * 4);
  std::vector<float> image;
  for (size_t i = 0; i < 4 * 2; ++i) image.insert(image.end(), {0.2f + 0.1f * float(i), 0.4f, 0.6f, 1.0f});
  const auto source = make_texture(w, h, 1, frame), destination = make_texture(w, h);
  OverlayKernel pass(queue(), source, destination, make_texture(4, 2, 1, image), over, ResampleKernel::bilinear, true,
                     kernel_library());
  ASSERT_TRUE(pass.resized());
  EXPECT_EQ(pass.offset()[1], 2.0f);
  pass.process();
  // The pass's own resized texture serves as the reference, so the comparison can be exact without
  // repeating the bilinear filter here.
  const std::vector<float> out = read(destination), resized = read(pass.resized());
  for (size_t y = 0; y < h; ++y) {
    for (size_t x = 0; x < w; ++x) {
      for (int c = 0; c < 3; ++c) {
        const size_t i = 4 * (x + w * y) + c;
        // Frame rows 2 to 5 show overlay rows 0 to 3. There is no shift in x, as both are 8 texels
        // wide. The overlay is opaque, so its colours must arrive unmixed.
        const float expected = y >= 2 && y < 6 ? resized[4 * (x + w * (y - 2)) + c] : frame[i];
        EXPECT_EQ(out[i], expected) << x << ", " << y << " channel " << c;
      }
    }
  }
}

}  // namespace
}  // namespace velumbra
