// Transfers between host pixel memory and textures, for every row layout a host may hand over.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "gpu/memory.h"
#include "gpu/testing/gpu_test.h"
#include "ofx/plugin/image_transfer.h"

namespace velumbra {
namespace {

using velumbra::testing::kernel_library;
using velumbra::testing::queue;

// Sends numbered pixels from CPU memory or a device buffer into a texture with Rgba2Texture,
// brings them back with RgbaFromTexture and checks both ends. HostBlock lays memory out at a given
// row pitch, either numbered, as source or expected result, or all sentinel, as a blank target.
// Comparing a whole target with an expected block of the same pitch checks the pixels and the
// untouched padding in one step. Further tests cover windowed downloads, layouts that must be
// refused, and when an uploader keeps its texture.
constexpr float sentinel = -7.0f;

// Host memory of `height` rows, `pitch` bytes apart (negative: row 0 at the top of the block),
// padding filled with the sentinel; pixel (x, y) channel c holds y * 1000 + x * 10 + c.
struct HostBlock {
  size_t width, height;
  ptrdiff_t pitch;
  // Starts at the lowest address, which is row 0 only for a positive pitch. The device tests copy
  // from here directly and so use positive pitches only.
  std::vector<float> memory;

  // The last row gets no padding after it: 5 by 3 pixels at a pitch of 104 take 104 * 2 + 80 = 288
  // bytes, or 72 floats. The height must be at least 1, as h - 1 is unsigned.
  HostBlock(size_t w, size_t h, ptrdiff_t p, bool fill) : width(w), height(h), pitch(p) {
    const size_t stride = static_cast<size_t>(p < 0 ? -p : p);
    memory.assign((stride * (h - 1) + w * 16) / sizeof(float), sentinel);
    if (!fill) return;
    // Pixel (3, 2) channel 1 holds 2031. At these sizes every channel gets its own number, so
    // swapped rows, columns or channels show up, and none is negative like the sentinel.
    for (size_t y = 0; y < h; ++y)
      for (size_t x = 0; x < w; ++x)
        for (size_t c = 0; c < 4; ++c) pixel(x, y)[c] = float(y * 1000 + x * 10 + c);
  }
  // With a negative pitch row 0 is the last one in memory. For 3 rows at -80 it starts at byte
  // 160, and row 2 then lands on byte 0.
  unsigned char* row0() {
    auto* base = reinterpret_cast<unsigned char*>(memory.data());
    return pitch < 0 ? base + static_cast<size_t>(-pitch) * (height - 1) : base;
  }
  float* data() { return reinterpret_cast<float*>(row0()); }
  // The pitch counts bytes, so the row is found on a byte pointer and only the step along x counts
  // floats. The cast of y keeps the product signed for top-down blocks.
  float* pixel(size_t x, size_t y) { return reinterpret_cast<float*>(row0() + ptrdiff_t(y) * pitch) + x * 4; }
};

// The same numbers as a filled HostBlock, but tightly packed with row 0 first, whatever the pitch
// of the source was. The two formulas must change together.
std::vector<float> expected_texels(size_t w, size_t h) {
  std::vector<float> texels;
  for (size_t y = 0; y < h; ++y)
    for (size_t x = 0; x < w; ++x)
      for (size_t c = 0; c < 4; ++c) texels.push_back(float(y * 1000 + x * 10 + c));
  return texels;
}

TEST(ImageTransfer, CpuRowLayouts) {
  const size_t w = 5, h = 3, packed = w * 16;
  struct Case {
    const char* name;
    // Differs from pitch only in the first case, where 0 is reported for rows that really are 80
    // bytes apart.
    ptrdiff_t row_bytes;  // as the host reports it; 0 = packed
    ptrdiff_t pitch;      // how the block is really laid out
  };
  const Case cases[] = {
      {"packed, unreported", 0, ptrdiff_t(packed)},
      {"packed", ptrdiff_t(packed), ptrdiff_t(packed)},
      {"padded", ptrdiff_t(packed + 24), ptrdiff_t(packed + 24)},
      {"top down", -ptrdiff_t(packed), -ptrdiff_t(packed)},
      {"top down, padded", -ptrdiff_t(packed + 32), -ptrdiff_t(packed + 32)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostBlock source(w, h, c.pitch, true);
    Rgba2Texture upload(queue(), source.data(), w, h, false, false, kernel_library(), c.row_bytes);
    ASSERT_TRUE(upload.get_texture());
    // Checked before the download, so a fault in the upload is not mistaken for one on the way
    // back.
    EXPECT_EQ(velumbra::testing::read(upload.get_texture()), expected_texels(w, h));

    HostBlock target(w, h, c.pitch, false);
    RgbaFromTexture(queue(), target.data(), upload.get_texture(), false, false, kernel_library(), c.row_bytes);
    HostBlock expected(w, h, c.pitch, true);
    EXPECT_EQ(target.memory, expected.memory) << "pixels, and padding left as it was";
  }
}

TEST(ImageTransfer, DeviceBuffersWithRowPitch) {
  // 64 bytes of pixels and 32 of padding make 96, a whole number of 16-byte pixels, which device
  // rows need.
  const size_t w = 4, h = 3, pitch = w * 16 + 32;
  HostBlock source(w, h, ptrdiff_t(pitch), true);
  auto host_in = MemoryHolder::Make(queue(), static_cast<const void*>(source.memory.data()),
                                    source.memory.size() * sizeof(float));
  Rgba2Texture upload(queue(), static_cast<const float*>(host_in->get_memory()), w, h, true, false,
                      kernel_library(), ptrdiff_t(pitch));
  EXPECT_EQ(velumbra::testing::read(upload.get_texture()), expected_texels(w, h));

  HostBlock blank(w, h, ptrdiff_t(pitch), false);
  // The output buffer starts out full of sentinels, so comparing it with the source block also
  // proves that the padding was not written.
  auto host_out = MemoryHolder::Make(queue(), static_cast<const void*>(blank.memory.data()),
                                     blank.memory.size() * sizeof(float));
  RgbaFromTexture(queue(), static_cast<float*>(host_out->get_memory()), upload.get_texture(), true, false,
                  kernel_library(), ptrdiff_t(pitch));
  std::vector<float> back(blank.memory.size());
  // A true result here would mean an error, hence the ASSERT_FALSE.
  ASSERT_FALSE(host_out->get_contents(back.data(), back.size() * sizeof(float)));
  EXPECT_EQ(back, source.memory);
}

// A download with a window writes the window's pixels and nothing else, on CPU memory (padded
// and top-down rows included) and on device buffers; a window reaching past the texture is clipped.
TEST(ImageTransfer, WindowedDownloadWritesOnlyTheWindow) {
  const size_t w = 6, h = 5, packed = w * 16;
  struct Case {
    const char* name;
    bool device;
    ptrdiff_t pitch;
    TexelWindow window;
  };
  // Windows are x1, y1, x2, y2 with the ends excluded. {1, 2, 4, 4} covers columns 1 to 3 of rows
  // 2 and 3, six pixels. {4, 3, 60, 50} is cut to the last two columns and rows, and {2, 2, 2, 4}
  // has no width and writes nothing.
  const Case cases[] = {
      {"cpu, lower rows", false, ptrdiff_t(packed), {0, 0, 6, 2}},
      {"cpu, padded, inner block", false, ptrdiff_t(packed + 32), {1, 2, 4, 4}},
      {"cpu, top down, right columns", false, -ptrdiff_t(packed), {3, 0, 6, 5}},
      {"cpu, past the texture", false, ptrdiff_t(packed), {4, 3, 60, 50}},
      {"cpu, empty", false, ptrdiff_t(packed), {2, 2, 2, 4}},
      {"device, inner block", true, ptrdiff_t(packed + 16), {1, 1, 5, 3}},
      {"device, past the texture", true, ptrdiff_t(packed), {2, 4, 9, 9}},
  };
  HostBlock source(w, h, ptrdiff_t(packed), true);
  Rgba2Texture upload(queue(), source.data(), w, h, false, false, kernel_library());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostBlock target(w, h, c.pitch, false);
    if (c.device) {
      auto buffer = MemoryHolder::Make(queue(), static_cast<const void*>(target.memory.data()),
                                       target.memory.size() * sizeof(float));
      RgbaFromTexture(queue(), static_cast<float*>(buffer->get_memory()), upload.get_texture(), true, false,
                      kernel_library(), c.pitch, c.window);
      // Copies the device result over the target, so both branches end in the same comparison.
      ASSERT_FALSE(buffer->get_contents(target.memory.data(), target.memory.size() * sizeof(float)));
    } else {
      RgbaFromTexture(queue(), target.data(), upload.get_texture(), false, false, kernel_library(), c.pitch,
                      c.window);
    }
    HostBlock full(w, h, c.pitch, true);
    HostBlock expected(w, h, c.pitch, false);
    // Starts from a blank block and copies in just the clipped window from the numbered one, which
    // leaves the sentinel everywhere else.
    for (size_t y = c.window.y1; y < std::min(c.window.y2, h); ++y)
      for (size_t x = c.window.x1; x < std::min(c.window.x2, w); ++x)
        std::memcpy(expected.pixel(x, y), full.pixel(x, y), 16);
    EXPECT_EQ(target.memory, expected.memory);
  }
}

TEST(ImageTransfer, RefusesLayoutsThatLeaveTheBuffer) {
  const size_t w = 4, h = 3;
  // 192 bytes, exactly 3 packed rows of 4 pixels.
  std::vector<float> memory(w * h * 4, 1.0f);
  // Rows shorter than their pixels would overlap.
  EXPECT_THROW(Rgba2Texture(queue(), memory.data(), w, h, false, false, kernel_library(), ptrdiff_t(w * 16 - 16)),
               std::invalid_argument);

  auto device = MemoryHolder::Make(queue(), static_cast<const void*>(memory.data()), memory.size() * sizeof(float));
  const auto* handle = static_cast<const float*>(device->get_memory());
  // A device buffer too small for the rows it is said to hold, rows not in whole pixels, rows top down.
  EXPECT_THROW(Rgba2Texture(queue(), handle, w, h + 1, true, false, kernel_library()), std::invalid_argument);
  // Rows of 3 pixels need 48 bytes and 56 are given, so they do not overlap; they are refused
  // because 56 is not a multiple of 16.
  EXPECT_THROW(Rgba2Texture(queue(), handle, w - 1, h, true, false, kernel_library(), ptrdiff_t(w * 16 - 8)),
               std::invalid_argument);
  // A single row fits the buffer, so the negative pitch alone is the reason to refuse.
  EXPECT_THROW(Rgba2Texture(queue(), handle, w, 1, true, false, kernel_library(), -ptrdiff_t(w * 16)),
               std::invalid_argument);
  Rgba2Texture fits(queue(), memory.data(), w, h, false, false, kernel_library());
  auto* out = static_cast<float*>(device->get_memory());
  // The texture is valid, so the refusal comes from the download: rows 128 bytes apart need 128 *
  // 2 + 64 = 320 bytes, more than the 192 there are.
  EXPECT_THROW(RgbaFromTexture(queue(), out, fits.get_texture(), true, false, kernel_library(), ptrdiff_t(w * 32)),
               std::invalid_argument);
}

TEST(ImageTransfer, TextureReuseAndEmptyUploads) {
  std::vector<float> pixels(6 * 4 * 4, 0.5f);
  Rgba2Texture upload(queue(), false, kernel_library());
  EXPECT_FALSE(upload.get_texture());
  // Null pixels are accepted without an exception and create no texture.
  upload.set(nullptr, 6, 4, false);
  EXPECT_FALSE(upload.get_texture());

  upload.set(pixels.data(), 6, 4, false);
  const auto first = upload.get_texture();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->get_desc().type, TextureType::texture2D);
  upload.set(pixels.data(), 6, 4, false);
  // A second upload of the same size must reuse the texture rather than allocate another.
  EXPECT_EQ(upload.get_texture(), first);
  // 4 by 6 has as many pixels as 6 by 4, so this shows that reuse depends on the shape and not on
  // the pixel count.
  upload.set(pixels.data(), 4, 6, false);
  EXPECT_NE(upload.get_texture(), first);
  EXPECT_EQ(upload.get_texture()->get_width(), 4u);

  // One row is 2D as well: the host's images are pictures, never 1D textures.
  upload.set(pixels.data(), 6, 1, false);
  EXPECT_EQ(upload.get_texture()->get_desc().type, TextureType::texture2D);
}

}  // namespace
}  // namespace velumbra
