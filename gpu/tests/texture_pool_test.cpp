// Reuse of released texture buffers: only after the last holder let go, within the bounds, and
// never handing one buffer to two holders, whichever threads make and release them.

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "gpu/opencl/context.h"
#include "gpu/opencl/texture_pool.h"
#include "gpu/testing/gpu_test.h"
#include "gpu/texture.h"

namespace velumbra {
namespace {

using opencl::EventHandle;
using opencl::MemHandle;
using opencl::TexturePool;
using testing::queue;

// The pointers from get_memory serve only as identities to compare and are never dereferenced, so
// they may outlive their textures.
TEST(TexturePool, ReleasedTextureIsReusedOnlyForAnEqualDescription) {
  const TextureDesc desc = TextureDesc::rgba32float(7, 5);
  const void* released = nullptr;
  {
    // Declared before the other texture and so destroyed after it, which makes this buffer the
    // last one released. The pool hands out the last released first, so the request for the same
    // description further down gets exactly this one.
    auto texture = TextureHolder::Make(queue(), desc);
    released = texture->get_memory();
    auto other = TextureHolder::Make(queue(), desc);
    EXPECT_NE(other->get_memory(), released) << "a texture still held is never handed out again";
  }
  // 5x7 needs as many bytes as 7x5, so this shows that the description is matched and not just the
  // size.
  EXPECT_NE(TextureHolder::Make(queue(), TextureDesc::rgba32float(5, 7))->get_memory(), released);

  std::vector<float> texels = testing::ramp(7 * 5 * 4);
  auto reused = TextureHolder::Make(queue(), desc, texels.data());
  EXPECT_EQ(reused->get_memory(), released);
  EXPECT_EQ(reused->get_desc(), desc);
  EXPECT_EQ(testing::read(reused), texels) << "the reused buffer takes the new upload";
}

// Drives a pool of its own with small bounds. Sizes are counted from the byte argument of give,
// not from the description.
TEST(TexturePool, KeepsWithinItsCountAndByteBoundsDroppingTheOldest) {
  const opencl::Context context(queue());
  const TextureDesc desc = TextureDesc::rgba32float(2, 2);
  auto buffer = [&](size_t bytes) {
    cl_int status = CL_SUCCESS;
    MemHandle memory = MemHandle::adopt(clCreateBuffer(context.get_context(), CL_MEM_READ_WRITE, bytes, nullptr, &status));
    EXPECT_EQ(status, CL_SUCCESS);
    return memory;
  };

  // At most 2 buffers and 1000 bytes.
  TexturePool pool(2, 1000);
  MemHandle first = buffer(100), second = buffer(100), third = buffer(100);
  // The handles are moved into the pool below, so the raw values are kept here for comparison.
  const cl_mem oldest = first.get(), newest = third.get();
  pool.give(context.get_context(), desc, 100, std::move(first), EventHandle());
  pool.give(context.get_context(), desc, 100, std::move(second), EventHandle());
  // The third buffer passes the count bound, so the first is dropped, leaving 2 buffers and 200
  // bytes.
  pool.give(context.get_context(), desc, 100, std::move(third), EventHandle());
  EXPECT_EQ(pool.count(), 2u);
  EXPECT_EQ(pool.bytes(), 200u);
  EXPECT_EQ(pool.take(context.get_context(), desc).get(), newest) << "the last released goes out first";
  EXPECT_NE(pool.take(context.get_context(), desc).get(), oldest) << "the oldest was dropped";
  EXPECT_FALSE(pool.take(context.get_context(), desc));

  pool.give(context.get_context(), desc, 600, buffer(600), EventHandle());
  // 600 + 600 = 1200 passes 1000, so the earlier buffer goes and 600 bytes remain.
  pool.give(context.get_context(), desc, 600, buffer(600), EventHandle());
  EXPECT_EQ(pool.count(), 1u) << "two buffers would pass the byte bound";
  // 1001 is over the bound by itself: it is turned away without pushing out the 600 already kept.
  pool.give(context.get_context(), desc, 1001, buffer(1001), EventHandle());
  EXPECT_EQ(pool.bytes(), 600u) << "a buffer beyond the byte bound is never kept";
  EXPECT_FALSE(pool.take(nullptr, desc)) << "buffers stay on their own context";
  pool.clear(context.get_context());
  EXPECT_EQ(pool.count(), 0u);
}

// Six threads hold three textures each, up to 18 at once, and list every buffer they hold. A
// buffer listed twice at one moment has two holders.
TEST(TexturePool, ThreadsNeverShareABuffer) {
  const TextureDesc desc = TextureDesc::rgba32float(16, 16);
  std::mutex mutex;
  std::multiset<const void*> live;
  bool shared = false;
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 40; ++round) {
        std::vector<std::shared_ptr<TextureHolder>> held;
        for (int k = 0; k < 3; ++k) {
          // Made before the lock is taken, so that the threads really compete inside the pool.
          held.push_back(TextureHolder::Make(queue(), desc));
          std::lock_guard lock(mutex);
          live.insert(held.back()->get_memory());
          shared = shared || live.count(held.back()->get_memory()) > 1;
        }
        std::lock_guard lock(mutex);
        // Entries are removed while the textures are still held. Releasing first would let another
        // thread receive a buffer that is still listed and report a false share. Erasing by
        // iterator removes one entry, not all equal ones.
        for (const auto& texture : held) live.erase(live.find(texture->get_memory()));
      }
    });
  }
  // After the joins no thread is left to write the flag, so it is read without the mutex.
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(shared);
}

}  // namespace
}  // namespace velumbra
