// Many instances rendering at once, each on a thread of its own, as a host that renders frames in
// parallel does: the effect declares itself fully safe for that, so every frame must render, and
// get this instance's picture with grain, whatever the mix of CPU images and the host's OpenCL queue.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ofx/plugin/tests/plugin_host.h"

namespace velumbra::ofx::testing {
namespace {

enum class Mix { cpu, opencl, mixed };

class ConcurrentRenderTest : public PluginHostTest, public ::testing::WithParamInterface<Mix> {
 protected:
  static void SetUpTestSuite() { start(VELUMBRA_PLUGIN_BUNDLE); }

  static RenderMode mode_of(int instance) {
    switch (GetParam()) {
      case Mix::cpu: return RenderMode::cpu;
      case Mix::opencl: return RenderMode::opencl;
      case Mix::mixed: break;
    }
    return instance % 2 == 0 ? RenderMode::cpu : RenderMode::opencl;
  }
};

struct Worker {
  std::unique_ptr<host::Instance> instance;
  Frame source;
  std::vector<Frame> outputs;
  std::string failure;  // the first failed frame's reason
};

// What grain may change of a picture: a small part of its colours, never its alpha (each
// instance's picture has alpha of its own, so a frame of another instance shows there).
struct Grained {
  bool alpha_kept = true;
  bool finite = true;
  double mean_change = 0;  // of the colour channels
};

Grained compare(const Frame& output, const Frame& source) {
  Grained grained;
  if (output.pixels.size() != source.pixels.size()) return {false, false, 1};
  for (size_t i = 0; i < output.pixels.size(); ++i) {
    if (i % 4 == 3) {
      grained.alpha_kept = grained.alpha_kept && output.pixels[i] == source.pixels[i];
      continue;
    }
    grained.finite = grained.finite && std::isfinite(output.pixels[i]);
    grained.mean_change += std::abs(output.pixels[i] - source.pixels[i]);
  }
  grained.mean_change /= double(output.pixels.size() / 4 * 3);
  return grained;
}

TEST_P(ConcurrentRenderTest, EightInstancesWithGrainRenderEveryFrameOnTheirOwnThreads) {
  constexpr int instances = 8;
  constexpr int frames = 20;
  std::vector<Worker> workers(instances);
  for (int i = 0; i < instances; ++i) {
    workers[i].instance = make_instance();
    ASSERT_TRUE(workers[i].instance);
    set(*workers[i].instance, {{"grainEnabled", "true"}, {"grainAmount", "100"}});
    // Sizes differ between instances, so the passes of one kernel run on grids of several sizes
    // at the same moment.
    workers[i].source = gradient(24 + 5 * i, 16 + 3 * i);
  }

  // The driver answers "no device" to whoever overlaps its first initialisation, and this host
  // starts its own OpenCL side on its first OpenCL render: both start before the threads do
  // (the start-up itself is the device list's test).
  for (int i : {0, 1}) ASSERT_TRUE(workers[i].instance->render(workers[i].source, {0.0, mode_of(i)}));

  std::vector<std::thread> threads;
  for (int i = 0; i < instances; ++i) {
    threads.emplace_back([&worker = workers[i], mode = mode_of(i)] {
      for (int frame = 0; frame < frames; ++frame) {
        auto output = worker.instance->render(worker.source, {double(frame), mode});
        if (!output) {
          if (worker.failure.empty())
            worker.failure = "frame " + std::to_string(frame) + ": " + output.error().message();
          continue;
        }
        worker.outputs.push_back(std::move(*output));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int i = 0; i < instances; ++i) {
    SCOPED_TRACE("instance " + std::to_string(i));
    const Worker& worker = workers[i];
    ASSERT_EQ(worker.outputs.size(), size_t(frames)) << worker.failure << "\n" << messages();
    for (int frame = 0; frame < frames; ++frame) {
      const Grained grained = compare(worker.outputs[frame], worker.source);
      EXPECT_TRUE(grained.alpha_kept) << "frame " << frame;
      EXPECT_TRUE(grained.finite) << "frame " << frame;
      EXPECT_GT(grained.mean_change, 1e-4) << "frame " << frame << ": no grain";
      EXPECT_LT(grained.mean_change, 0.2) << "frame " << frame << ": not this instance's picture";
    }
  }
  EXPECT_EQ(messages(), "");
}

INSTANTIATE_TEST_SUITE_P(Mixes, ConcurrentRenderTest, ::testing::Values(Mix::cpu, Mix::opencl, Mix::mixed),
                         [](const auto& info) {
                           switch (info.param) {
                             case Mix::cpu: return "Cpu";
                             case Mix::opencl: return "OpenCL";
                             case Mix::mixed: break;
                           }
                           return "Mixed";
                         });

}  // namespace
}  // namespace velumbra::ofx::testing
