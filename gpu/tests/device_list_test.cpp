// Device start-up: the one listing that concurrent first callers wait for, and a driver that
// answers "no device" while it starts.

#include "gpu/opencl/device_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "gpu/opencl/device_cache.h"

namespace velumbra::opencl {
namespace {

TEST(DeviceList, ConcurrentFirstCallersAllWaitForTheOneListing) {
  const std::vector<cl_device_id> real = enumerate_devices();
  ASSERT_FALSE(real.empty()) << "no OpenCL device";
  std::atomic<int> listings{0};
  DeviceList list([&] {
    ++listings;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a slow first initialisation
    return real;
  });
  std::vector<std::vector<cl_device_id>> seen(8);
  std::vector<std::thread> callers;
  for (auto& answer : seen) callers.emplace_back([&list, &answer] { answer = list.get(); });
  for (std::thread& caller : callers) caller.join();
  for (const auto& answer : seen) EXPECT_EQ(answer, real);
  EXPECT_EQ(listings, 1);
}

// What PoCL answers to a caller that overlaps its first initialisation: no device, once.
struct StartingDriver {
  std::vector<cl_device_id> real = enumerate_devices();
  int listings = 0;
  std::vector<cl_device_id> operator()() { return ++listings == 1 ? std::vector<cl_device_id>() : real; }
};

TEST(DeviceList, AnEmptyAnswerIsAskedAgainAndADeviceIsKept) {
  StartingDriver driver;
  ASSERT_FALSE(driver.real.empty()) << "no OpenCL device";
  DeviceList list(std::ref(driver));
  EXPECT_TRUE(list.get().empty());
  EXPECT_EQ(list.get(), driver.real);
  EXPECT_EQ(list.get(), driver.real);
  EXPECT_EQ(driver.listings, 2);
}

TEST(DeviceList, ACacheMadeWhileTheDriverStartsFindsTheDeviceOnTheNextCall) {
  StartingDriver driver;
  ASSERT_FALSE(driver.real.empty()) << "no OpenCL device";
  DeviceList list(std::ref(driver));
  DeviceCache cache(list);
  // The cache with no items asks the list again for its default, and gets the device.
  EXPECT_EQ(cache.default_device(), driver.real.front());
  EXPECT_EQ(cache.default_device(), driver.real.front());
  void* queue = cache.default_command_queue();
  EXPECT_NE(queue, nullptr);
  cache.return_command_queue(queue);
  EXPECT_EQ(cache.device_with_registry_id(registry_id(driver.real.front())), driver.real.front());
  EXPECT_EQ(driver.listings, 2);
}

}  // namespace
}  // namespace velumbra::opencl
