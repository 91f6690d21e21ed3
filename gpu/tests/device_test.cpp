// The device cache's pools of command queues, and device queries.

#include "gpu/device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

namespace velumbra {
namespace {

// The id expected for null is the largest 64-bit value, so callers can pass a null device to these
// queries and get fixed answers instead of a crash.
TEST(Device, QueriesOfANullDevice) {
  EXPECT_EQ(device::get_id(nullptr), 18446744073709551615ull);
  EXPECT_EQ(device::get_name(nullptr), "unknown");
  EXPECT_EQ(device::get_type(nullptr), 2);
}

// The path set here stays in force after the call, so the test has to put the installed one back
// before it ends. The second input shows that a \"..\" inside the bundle does not disturb the
// search for its root.
TEST(Device, LibraryPathIsInTheBundleOfTheLoadedFile) {
  EXPECT_EQ(device::bundle_path("/opt/hosts/X.ofx.bundle/Contents/Linux-x86-64/X.ofx"), "/opt/hosts/X.ofx.bundle");
  EXPECT_EQ(device::bundle_path("/a/Old.ofx.bundle/Contents/Linux-x86-64/../Linux-x86-64/Old.ofx"), "/a/Old.ofx.bundle");
  const std::string standard = "/usr/OFX/Plugins/VelumbraGrainOpenCL_x86_64_v4.ofx.bundle";
  EXPECT_EQ(device::bundle_path("/usr/lib/libvelumbra.so"), standard);
  EXPECT_EQ(device::bundle_path(""), standard);
  // This test program lies in no bundle.
  EXPECT_EQ(device::get_lib_path(), standard + "/Contents/Resources/default.cl");
  // A program outside a bundle can point it elsewhere; an empty path brings the installed one back.
  device::set_lib_path("/build/tree/default.cl");
  EXPECT_EQ(device::get_lib_path(), "/build/tree/default.cl");
  device::set_lib_path("");
  EXPECT_EQ(device::get_lib_path(), standard + "/Contents/Resources/default.cl");
}

TEST(Device, ListIsStableAndIdsFindTheirDevices) {
  gpu_device_cache cache;
  std::vector<void*> devices = cache.get_device_list();
  ASSERT_FALSE(devices.empty()) << "no OpenCL device";
  EXPECT_EQ(cache.get_device_list(0), devices);
  EXPECT_EQ(cache.get_default_device(), devices.front());
  // Collecting the ids in a set removes duplicates, so the size check after the loop proves that
  // no two devices share an id.
  std::set<uint64_t> ids;
  for (void* device : devices) {
    uint64_t id = device::get_id(device);
    EXPECT_EQ(id, device::get_id(device));
    EXPECT_EQ(cache.get_device(id), device);
    EXPECT_NE(device::get_name(device), "unknown");
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), devices.size());
  // Relies on no device having the id 12345. An unknown id gives null for both lookups and does
  // not fall back to the default device.
  EXPECT_EQ(cache.get_device(12345), nullptr);
  EXPECT_EQ(cache.get_command_queue(12345), nullptr);
}

TEST(Device, SixteenQueuesPerDeviceAndReturnsMakeThemFree) {
  gpu_device_cache cache;
  uint64_t id = device::get_id(cache.get_default_device());
  std::set<void*> queues;
  // A set drops repeats and would hold null as one element, so the two checks below together prove
  // sixteen distinct, real queues.
  for (int i = 0; i < 16; ++i) queues.insert(cache.get_command_queue(id));
  EXPECT_EQ(queues.size(), 16u);
  EXPECT_EQ(queues.count(nullptr), 0u);
  EXPECT_EQ(cache.get_command_queue(id), nullptr) << "the 17th borrow";

  void* returned = *queues.begin();
  cache.return_command_queue(returned);
  cache.return_command_queue(returned);  // twice: still one free queue
  int foreign = 0;
  cache.return_command_queue(&foreign);  // not the cache's: nothing changes
  // The first borrow gets the returned queue and the next gets null. Had the second return added
  // another free entry, the same queue would be lent twice.
  EXPECT_EQ(cache.get_default_command_queue(), returned);
  EXPECT_EQ(cache.get_command_queue(id), nullptr);

  // Includes the returned queue, which the check above borrowed again.
  for (void* queue : queues) cache.return_command_queue(queue);
}

TEST(Device, LeaseReturnsItsQueueOnceWhenItEnds) {
  gpu_device_cache cache;
  void* leased;
  {
    CommandQueueLease lease = cache.lease_default_command_queue();
    ASSERT_TRUE(lease);
    leased = lease.get();
    CommandQueueLease moved = std::move(lease);
    // Assigning over a lease releases what it holds. If the move had left the pointer behind, the
    // queue would go back here and the drain below would find 16 instead of 15.
    lease = CommandQueueLease();  // the moved-from lease hands nothing back
    std::set<void*> others;
    for (void* q; (q = cache.get_default_command_queue());) others.insert(q);
    EXPECT_EQ(others.size(), 15u);
    EXPECT_EQ(others.count(leased), 0u) << "still held by the moved-to lease";
    for (void* q : others) cache.return_command_queue(q);
  }
  // All sixteen queues are free at this point, so the check also expects the cache to pick the
  // same one as for its first borrow.
  EXPECT_EQ(cache.get_default_command_queue(), leased) << "free again once the lease ended";
  cache.return_command_queue(leased);
}

TEST(Device, ConcurrentBorrowersNeverShareAQueue) {
  gpu_device_cache cache;
  std::atomic<int> holders[64] = {};  // indexed by queue position in the borrowed set
  std::vector<void*> all;
  // Drains the pool to learn its queues, then returns them. The list is not changed once the
  // threads start, so they can search it without a lock.
  for (void* q; (q = cache.get_default_command_queue());) all.push_back(q);
  for (void* q : all) cache.return_command_queue(q);
  ASSERT_EQ(all.size(), 16u);

  std::atomic<bool> shared{false};
  std::vector<std::thread> threads;
  // With 24 threads for 16 queues the pool can run dry, which makes null a normal answer that the
  // loop skips.
  for (int t = 0; t < 24; ++t) {
    threads.emplace_back([&] {
      for (int round = 0; round < 500; ++round) {
        void* queue = cache.get_default_command_queue();
        if (!queue) continue;
        size_t slot = std::find(all.begin(), all.end(), queue) - all.begin();
        // fetch_add returns the count before the addition, so anything but 0 means another thread
        // holds this queue now. The yield that follows widens the window in which such an overlap
        // can show.
        if (holders[slot].fetch_add(1) != 0) shared = true;
        std::this_thread::yield();
        // Must come before the return: once the queue is free, another thread could borrow it and
        // see the old count, a false alarm.
        holders[slot].fetch_sub(1);
        cache.return_command_queue(queue);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(shared);
  std::set<void*> after;
  for (void* q; (q = cache.get_default_command_queue());) after.insert(q);
  EXPECT_EQ(after.size(), 16u) << "every queue is free again";
  for (void* q : after) cache.return_command_queue(q);
}

}  // namespace
}  // namespace velumbra
