// The copy pass on the device: every texel of 1D, 2D and 3D textures arrives.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "gpu/device.h"
#include "gpu/kernel.h"
#include "gpu/testing/gpu_test.h"

namespace velumbra {
namespace {

using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;

TEST(PassKernel, CopiesEveryTexelOf1D2DAnd3DTextures) {
  struct Case {
    const char* name;
    size_t width, height, depth;
  };
  // Sizes off the work-group multiples, so the rounded-up grid runs past every edge.
  const Case cases[] = {{"1D", 37, 1, 1}, {"2D", 33, 7, 1}, {"3D", 5, 6, 9}};
  for (const Case& c : cases) {
    std::vector<float> texels = testing::ramp(c.width * c.height * c.depth * 4);
    auto source = make_texture(c.width, c.height, c.depth, texels);
    auto destination = make_texture(c.width, c.height, c.depth, std::vector<float>(texels.size(), -1.0f));
    PassKernel(queue(), source, destination, true, kernel_library()).process();
    EXPECT_EQ(read(destination), texels) << c.name;
  }
}

TEST(PassKernel, SamplesTheNearestTexelBetweenSizes) {
  // 4x2 -> 2x1: destination texel x reads source texel floor((x + 0.5) * 2) = 2x + 1, row 1.
  auto source = make_texture(4, 2, 1, testing::ramp(4 * 2 * 4));
  auto destination = make_texture(2, 1);
  PassKernel(queue(), source, destination, true, kernel_library()).process();
  const std::vector<float> expected = {20, 21, 22, 23, 28, 29, 30, 31};
  EXPECT_EQ(read(destination), expected);
}

TEST(PassKernel, EmptySourceGivesZerosAndReadsNothingOutsideIt) {
  // An empty texture is its header alone: a read clamped to its edges would land before or on
  // the header. Every empty shape reads as zeros.
  struct Case {
    size_t width, height;
  };
  for (const Case& c : {Case{0, 4}, Case{4, 0}, Case{0, 0}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    auto source = make_texture(c.width, c.height);
    auto destination = make_texture(2, 2, 1, std::vector<float>(16, -1.0f));
    PassKernel(queue(), source, destination, true, kernel_library()).process();
    EXPECT_EQ(read(destination), std::vector<float>(16, 0.0f));
  }
}

TEST(PassKernel, QueuedCopiesRunInOrderWithoutWaiting) {
  std::vector<float> texels = testing::ramp(64 * 64 * 4);
  auto a = make_texture(64, 64, 1, texels);
  auto b = make_texture(64, 64);
  auto c = make_texture(64, 64);
  PassKernel(queue(), a, b, false, kernel_library()).process();
  PassKernel(queue(), b, c, false, kernel_library()).process();
  EXPECT_EQ(read(c), texels);  // the read-back waits for both on the in-order queue
}

TEST(PassKernel, RenderThreadsOnTheirOwnQueuesShareOnlyTheCaches) {
  gpu_device_cache cache;
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&, t] {
      void* own = cache.get_default_command_queue();
      if (!own) {
        ++failures;
        return;
      }
      for (int round = 0; round < 5; ++round) {
        std::vector<float> texels(17 * 9 * 4, static_cast<float>(t * 10 + round));
        TextureDesc desc = TextureDesc::rgba32float(17, 9);
        auto source = TextureHolder::Make(own, desc, std::span<const float>(texels));
        auto destination = TextureHolder::Make(own, desc);
        PassKernel(own, source, destination, false, kernel_library()).process();
        std::vector<float> back;
        if (destination->get_contents(back) || back != texels) ++failures;
      }
      cache.return_command_queue(own);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace velumbra
