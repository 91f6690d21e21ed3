// One kernel dispatched from many threads at once, each on a queue of its own and on grids of
// several sizes: the road of instances rendering in parallel, down to the driver.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "gpu/device.h"
#include "gpu/kernel.h"
#include "gpu/testing/gpu_test.h"

namespace velumbra {
namespace {

TEST(ConcurrentDispatch, EveryThreadGetsItsOwnResultOnGridsOfEverySize) {
  constexpr int threads = 8;
  constexpr int rounds = 60;
  std::vector<std::string> failures(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([t, &failure = failures[t]] {
      CommandQueueLease queue = gpu_device_cache().lease_default_command_queue();
      if (!queue) {
        failure = "no free queue";
        return;
      }
      for (int round = 0; round < rounds && failure.empty(); ++round) {
        // Widths from a few texels to a few thousand, different on every thread and round.
        const size_t width = 3 + size_t(t * 997 + round * 389) % 4000;
        const float scale = float(t + 2);
        const std::vector<float> texels = testing::ramp(width * 4);
        auto source = testing::make_texture(width, 1, 1, texels);
        auto destination = testing::make_texture(width);
        Kernel kernel(queue.get(), "kernel_test_scale", source, destination, true, VELUMBRA_TEST_KERNELS);
        kernel.setup_callback = [scale](CommandEncoder& encoder) {
          encoder.set(scale, 2);
          return CommandEncoder::Size{};
        };
        kernel.process();
        const std::vector<float> result = testing::read(destination);
        for (size_t i = 0; i < result.size() && failure.empty(); ++i) {
          if (result[i] != texels[i] * scale)
            failure = "round " + std::to_string(round) + ", width " + std::to_string(width) + ": float " +
                      std::to_string(i) + " is " + std::to_string(result[i]);
        }
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (int t = 0; t < threads; ++t) EXPECT_EQ(failures[t], "") << "thread " << t;
}

}  // namespace
}  // namespace velumbra
