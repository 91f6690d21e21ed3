// What the GPU layer gives back when a host asks for memory (purge) or unloads the plug-in
// (release), and that everything it dropped is made again on next use.

#include <gtest/gtest.h>

#include <vector>

#include "gpu/device.h"
#include "gpu/opencl/texture_pool.h"
#include "gpu/testing/gpu_test.h"
#include "gpu/texture.h"

namespace velumbra {
namespace {

using opencl::TexturePool;

TEST(DeviceCaches, PurgeEmptiesThePoolAndTheCachesComeBackOnNextUse) {
  TextureHolder::Make(testing::queue(), TextureDesc::rgba32float(64, 32));
  ASSERT_GT(TexturePool::process().bytes(), 0u) << "a released texture is kept for reuse";
  ASSERT_TRUE(texture::ones(testing::queue()));

  device::purge_caches();
  EXPECT_EQ(TexturePool::process().bytes(), 0u);
  EXPECT_EQ(TexturePool::process().count(), 0u);

  auto ones = texture::ones(testing::queue());
  ASSERT_TRUE(ones);
  EXPECT_EQ(testing::read(ones), std::vector<float>(4, 1.0f));
  const std::vector<float> texels = testing::ramp(8 * 4 * 4);
  EXPECT_EQ(testing::read(testing::make_texture(8, 4, 1, texels)), texels);
}

TEST(DeviceCaches, ReleaseKeepsLentQueuesAndSetsTheDeviceUpAgain) {
  gpu_device_cache cache;
  {
    CommandQueueLease lent = cache.lease_default_command_queue();
    ASSERT_TRUE(lent.get());
    device::release_caches();
    // A queue still lent out keeps working: its device was not released.
    const std::vector<float> texels = testing::ramp(4 * 4 * 4);
    auto texture = TextureHolder::Make(lent.get(), TextureDesc::rgba32float(4, 4), std::span<const float>(texels));
    EXPECT_EQ(testing::read(texture), texels);
  }
  device::release_caches();
  EXPECT_EQ(TexturePool::process().bytes(), 0u);
  CommandQueueLease again = cache.lease_default_command_queue();
  ASSERT_TRUE(again.get()) << "a released device is set up anew when asked for";
  EXPECT_TRUE(TextureHolder::Make(again.get(), TextureDesc::rgba32float(2, 2)));
}

}  // namespace
}  // namespace velumbra
