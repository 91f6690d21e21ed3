// Texture descriptions, texture and buffer holders on the OpenCL device.

#include <gtest/gtest.h>

#include <CL/cl.h>

#include "gpu/memory.h"
#include "gpu/testing/gpu_test.h"
#include "gpu/texture.h"

namespace velumbra {
namespace {

using testing::queue;

// Starts from one description and changes a single field at a time, so a field left out of
// operator== or get_hash() fails under its own name. Only the label may differ while both results
// stay equal.
TEST(TextureDesc, HashAndEqualityIgnoreOnlyTheLabel) {
  TextureDesc base = TextureDesc::rgba32float(1920, 1080);
  EXPECT_EQ(base.get_hash(), 29'210'801'114ull);  // 1e10 + 1920e7 + 1080e4 + 1e3 + 100 + 10 + 4

  TextureDesc labelled = base;
  labelled.label = "ping";
  EXPECT_EQ(labelled, base);
  EXPECT_EQ(labelled.get_hash(), base.get_hash());

  struct Change {
    const char* field;
    void (*apply)(TextureDesc&);
  };
  // Each change shifts one term of the hash: texture3D in place of texture2D adds 1000 and gives
  // 29,210,802,114, while one channel instead of four takes off 3 and gives 29,210,801,111.
  const Change changes[] = {
      {"width", [](TextureDesc& d) { d.width = 1921; }},
      {"height", [](TextureDesc& d) { d.height = 1081; }},
      {"depth", [](TextureDesc& d) { d.depth = 2; }},
      {"channels", [](TextureDesc& d) { d.channels = 1; }},
      {"pixel format", [](TextureDesc& d) { d.pixel_format = PixelFormat::rgba16float; }},
      {"type", [](TextureDesc& d) { d.type = TextureType::texture3D; }},
      {"memory flags", [](TextureDesc& d) { d.memory_flags = 2; }},
  };
  for (const Change& change : changes) {
    TextureDesc other = base;
    change.apply(other);
    EXPECT_NE(other, base) << change.field;
    EXPECT_NE(other.get_hash(), base.get_hash()) << change.field;
  }
}

TEST(TextureDesc, TypeFollowsTheSizes) {
  EXPECT_EQ(TextureDesc::rgba32float(16).type, TextureType::texture1D);
  EXPECT_EQ(TextureDesc::rgba32float(16, 2).type, TextureType::texture2D);
  EXPECT_EQ(TextureDesc::rgba32float(16, 16, 1).type, TextureType::texture2D);
  // Depth is tested before height, so 16 x 1 x 2 is 3D although a height of 1 would otherwise make
  // it 1D.
  EXPECT_EQ(TextureDesc::rgba32float(16, 1, 2).type, TextureType::texture3D);
  EXPECT_EQ(TextureDesc::rgba32float(1920, 1080).get_length(), 33'177'600u);
}

TEST(TextureHolder, UploadsAndReadsBackEveryTexel) {
  std::vector<float> texels = testing::ramp(3 * 2 * 2 * 4);
  auto texture = testing::make_texture(3, 2, 2, texels);
  EXPECT_EQ(texture->get_desc(), TextureDesc::rgba32float(3, 2, 2));
  EXPECT_EQ(texture->get_length(), texels.size() * sizeof(float));
  EXPECT_EQ(testing::read(texture), texels);
}

TEST(TextureHolder, HostWritesReplaceEveryTexelAndShortDataIsRefused) {
  auto texture = testing::make_texture(3, 2, 1, testing::ramp(3 * 2 * 4));
  std::vector<float> texels(3 * 2 * 4, 0.25f);
  EXPECT_FALSE(texture->set_contents(texels.data(), texels.size() * sizeof(float)));
  EXPECT_EQ(testing::read(texture), texels);

  // One float short: 23 floats are 92 bytes where the texture needs 96. The value 9 differs from
  // the 0.25 already stored, so even a partial write would show in the read-back.
  std::vector<float> short_data(texels.size() - 1, 9.0f);
  EXPECT_EQ(texture->set_contents(short_data.data(), short_data.size() * sizeof(float)).value(), 503);
  EXPECT_EQ(testing::read(texture), texels) << "a refused write leaves the texels as they were";
}

TEST(TextureHolder, ReadBackErrorsLeaveTheBufferUntouched) {
  TextureDesc half = TextureDesc::rgba32float(2, 2);
  half.pixel_format = PixelFormat::rgba16float;
  auto half_texture = TextureHolder::Make(queue(), half);
  // 64 bytes is more than the 32 a 2 x 2 rgba16float texture takes, so the first read can fail
  // only on the format. The 0xAB fill lets the last check see a write by either refused call.
  std::vector<uint8_t> buffer(64, 0xAB);
  Error format_error = half_texture->get_contents(buffer.data(), buffer.size());
  EXPECT_EQ(format_error.value(), 300);
  EXPECT_EQ(format_error.message(), "Texture should be rgba32float");

  auto texture = testing::make_texture(2, 2);
  Error size_error = texture->get_contents(buffer.data(), texture->get_length() - 1);
  EXPECT_EQ(size_error.value(), 503);
  EXPECT_EQ(size_error.message(), "Texture length greater then buffer length");
  EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0xAB));
}

TEST(TextureHolder, ShortUploadDataIsRefusedBeforeAllocating) {
  // The texture needs 2 x 2 x 4 = 16 floats and gets 15. The span overload throws
  // std::invalid_argument itself, outside the try block that turns other failures into
  // memory_exception.
  std::vector<float> too_few(2 * 2 * 4 - 1);
  EXPECT_THROW(TextureHolder::Make(queue(), TextureDesc::rgba32float(2, 2), std::span<const float>(too_few)),
               std::invalid_argument);
}

TEST(TextureHolder, AllocationFailureIsAMemoryException) {
  struct Case {
    const char* name;
    size_t width, height, depth;
  };
  // With a 64-bit size_t the first case asks for 2^50 texels of 16 bytes, 2^54 bytes in all. The
  // second is (2^60 + 1) x 16 = 2^64 + 16, which wraps to 16, and the third is 2^62 x 16 = 2^66,
  // which wraps to 0. Judged by get_length() alone, the last two would look small enough to
  // allocate.
  const Case cases[] = {
      {"no device takes a buffer of this size", size_t{1} << 20, size_t{1} << 20, 1024},
      {"byte count wraps to one texel", (size_t{1} << 60) + 1, 1, 1},
      {"byte count wraps to zero", 1, size_t{1} << 62, 1},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(TextureHolder::Make(queue(), TextureDesc::rgba32float(c.width, c.height, c.depth)),
                 texture::memory_exception)
        << c.name;
  }
}

TEST(TextureHolder, OnesTextureIsSharedPerContext) {
  auto ones = texture::ones(queue());
  // Compares pointers, so the second call has to return the same object, not merely an equal
  // texture.
  EXPECT_EQ(texture::ones(queue()), ones);
  EXPECT_EQ(ones->get_desc(), TextureDesc::rgba32float(1, 1));
  EXPECT_EQ(testing::read(ones), (std::vector<float>{1, 1, 1, 1}));
}

TEST(MemoryHolder, MakesFillsAndReadsBack) {
  std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
  auto memory = MemoryHolder::Make(queue(), bytes);
  EXPECT_EQ(memory->get_length(), 5u);
  ASSERT_NE(memory->get_pointer(), nullptr);
  EXPECT_EQ(*memory->get_pointer(), memory->get_memory());
  std::vector<uint8_t> back;
  EXPECT_FALSE(memory->get_contents(back));
  EXPECT_EQ(back, bytes);

  uint8_t small[4];
  Error error = memory->get_contents(small, sizeof small);
  EXPECT_EQ(error.value(), 503);
  EXPECT_EQ(error.message(), "Velumbra error: Device memory length greater then buffer allocated");
}

TEST(MemoryHolder, RefusesEmptyBuffersAndNullHandles) {
  try {
    MemoryHolder::Make(queue(), nullptr, 0);
    FAIL() << "a zero-length buffer was made";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Device memory could not be allocated with size: 0");
  }
  try {
    // The cast selects the overload that takes an existing handle; the call above asks for a new
    // buffer of a given length.
    MemoryHolder::Make(queue(), static_cast<void*>(nullptr));
    FAIL() << "a null handle was wrapped";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Device memory could not bind with device handler object");
  }
}

TEST(MemoryHolder, WrappedBufferStaysAliveForItsOwner) {
  auto owner = MemoryHolder::Make(queue(), std::vector<uint8_t>{9, 8, 7});
  cl_mem buffer = static_cast<cl_mem>(owner->get_memory());
  auto reference_count = [buffer] {
    cl_uint count = 0;
    clGetMemObjectInfo(buffer, CL_MEM_REFERENCE_COUNT, sizeof count, &count, nullptr);
    return count;
  };
  const cl_uint before = reference_count();
  {
    // The description says 0 bytes, yet the wrapper reports 3: with wrap_existing the length comes
    // from the buffer itself.
    auto wrapped = MemoryDesc{0, MemoryDesc::wrap_existing}.make(queue(), buffer);
    EXPECT_EQ(wrapped->get_length(), 3u);
    EXPECT_EQ(wrapped->get_memory(), buffer);
  }
  // The wrapper is destroyed by now, so an equal count shows that it gave back exactly the
  // references it took. One release too many could free the buffer while owner still uses it.
  EXPECT_EQ(reference_count(), before);
  std::vector<uint8_t> back;
  EXPECT_FALSE(owner->get_contents(back));
  EXPECT_EQ(back, (std::vector<uint8_t>{9, 8, 7}));
}

}  // namespace
}  // namespace velumbra
