// The binding contract of Kernel::process, checked through the dispatch recorder.

#include "gpu/kernel.h"

#include <gtest/gtest.h>

#include <functional>

#include "gpu/testing/dispatch_recorder.h"
#include "gpu/testing/gpu_test.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;

// Textures take consecutive indices from 0, source first, and a missing one leaves no gap. The
// grid is the destination's size where there is one, otherwise the source's: 8x4 into 3x2 runs
// over {3, 2, 1}, while the 8x4 source alone runs over {8, 4, 1}.
TEST(Kernel, BindsTexturesAndChoosesTheGrid) {
  auto large = make_texture(8, 4);
  auto small = make_texture(3, 2);
  struct Case {
    const char* name;
    std::shared_ptr<TextureHolder> source, destination;
    std::vector<std::shared_ptr<TextureHolder>> bound;  // by index
    CommandEncoder::Size grid;
  };
  const Case cases[] = {
      {"source and destination: over the destination, even when the source is larger", large, small,
       {large, small}, {3, 2, 1}},
      {"destination only: at index 0", nullptr, small, {small}, {3, 2, 1}},
      {"source only: at index 0, over the source", large, nullptr, {large}, {8, 4, 1}},
  };
  for (const Case& c : cases) {
    // A new recorder for each case, alive before process() runs, so that it holds this case's
    // dispatch and none from the case before.
    DispatchRecorder recorder;
    // A one-texture kernel where only one is bound, so the recorder's signature check holds.
    const bool both = c.source && c.destination;
    Kernel kernel(queue(), both ? "kernel_velumbra_pass" : "kernel_test_one", c.source, c.destination, true,
                  both ? kernel_library() : VELUMBRA_TEST_KERNELS);
    kernel.process();
    const testing::Dispatch& d = recorder.only();
    EXPECT_EQ(d.arguments.size(), c.bound.size()) << c.name;
    for (size_t i = 0; i < c.bound.size(); ++i) EXPECT_TRUE(d.binds(static_cast<int>(i), c.bound[i])) << c.name;
    EXPECT_EQ(d.grid, c.grid) << c.name;
  }
}

// With neither texture there is nothing to take a grid from, and PassKernel supplies none of its
// own, so process() must throw before anything reaches the recorder.
TEST(Kernel, WithoutTexturesNeedsItsOwnGrid) {
  DispatchRecorder recorder;
  PassKernel kernel(queue(), true, kernel_library());
  try {
    kernel.process();
    // FAIL returns from the test rather than throwing, so the handler below cannot swallow it.
    FAIL() << "dispatched without a grid";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "get_encoder_size must be defined for kernel: kernel_velumbra_pass");
  }
  EXPECT_TRUE(recorder.dispatches().empty());
}

TEST(Kernel, SetupCallbackAddsArgumentsAfterTheTextures) {
  // 16 floats are 2 x 2 texels of 4 channels.
  auto source = make_texture(2, 2, 1, testing::ramp(16));
  auto destination = make_texture(2, 2);
  // The default mode would not do here: the last check reads the destination back, so the
  // dispatches must also run.
  DispatchRecorder recorder(DispatchRecorder::Mode::record_and_run);
  Kernel kernel(queue(), "kernel_test_scale", nullptr, nullptr, true, VELUMBRA_TEST_KERNELS);
  int calls = 0;
  kernel.setup_callback = [&](CommandEncoder& encoder) {
    ++calls;
    // Indices 0 and 1 belong to the textures, so the scale goes to 2.
    encoder.set(0.25f, 2);
    return CommandEncoder::Size{99, 99, 99};  // ignored
  };
  kernel.process(source, destination);
  // No textures are passed this time: the pair from the call above is used again, and the callback
  // runs again to set its argument.
  kernel.process();

  EXPECT_EQ(calls, 2);
  ASSERT_EQ(recorder.dispatches().size(), 2u);
  for (const testing::Dispatch& d : recorder.dispatches()) {
    EXPECT_TRUE(d.binds(0, source));
    EXPECT_TRUE(d.binds(1, destination));
    EXPECT_EQ(d.value<float>(2), 0.25f);
    EXPECT_EQ(d.grid, (CommandEncoder::Size{2, 2, 1}));
  }
  EXPECT_EQ(kernel.get_source(), source);  // process(source, destination) keeps them
  EXPECT_EQ(kernel.get_destination(), destination);
  std::vector<float> expected = testing::ramp(16);
  // A factor of 0.25 is a power of two, so the products are exact and can be compared for
  // equality.
  for (float& v : expected) v *= 0.25f;
  EXPECT_EQ(testing::read(destination), expected) << "recorded arguments reach the device";
}

// Each case binds both textures correctly and then spoils or omits the scale at index 2, so the
// reported problem can only come from the extra step. "past the end" sets a valid scale first,
// otherwise the unset argument 2 could be reported instead of argument 3.
TEST(DispatchRecorder, RefusesDispatchesTheDeviceWouldNot) {
  auto texture = make_texture(2, 2);
  struct Case {
    const char* name;
    std::function<void(CommandEncoder&)> extra;  // after source 0 and destination 1
    const char* problem;
  };
  const Case cases[] = {
      {"unset", [](CommandEncoder&) {}, "argument 2 (float scale) is not set"},
      {"wrong size", [](CommandEncoder& e) { e.set(math::float2{1, 2}, 2); }, "takes 4 bytes, got 8"},
      {"texture for a value", [&](CommandEncoder& e) { e.set(texture, 2); }, "needs a value"},
      {"past the end", [](CommandEncoder& e) { e.set(1.0f, 2), e.set(1.0f, 3); }, "argument 3 is past"},
  };
  for (const Case& c : cases) {
    DispatchRecorder recorder;
    Kernel kernel(queue(), "kernel_test_scale", texture, texture, true, VELUMBRA_TEST_KERNELS);
    kernel.setup_callback = [&](CommandEncoder& encoder) {
      c.extra(encoder);
      // The empty size does no harm, since the bound textures decide the grid.
      return CommandEncoder::Size{};
    };
    try {
      kernel.process();
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const std::logic_error& e) {
      // The refusal is a std::logic_error, unlike the std::runtime_error thrown for a missing
      // grid, which this handler would let through. Only a part of the text is matched.
      EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(Kernel, EmptyEncodeFunctionThrows) {
  PassKernel kernel(queue(), true, kernel_library());
  // Calling an empty std::function throws std::bad_function_call, and execute lets it out to the
  // caller.
  EXPECT_THROW(kernel.execute(EncodeFunction()), std::bad_function_call);
}

// A kernel without textures whose grid has a zero dimension: nothing is dispatched (OpenCL
// would refuse a global size of 0).
class EmptyGridKernel : public Kernel {
 public:
  using Kernel::Kernel;
  // Asked for because the kernel is built without textures. One zero dimension is enough to make
  // the grid empty, whatever the others are.
  CommandEncoder::Size get_encoder_size() const override { return {0, 4, 1}; }
  void setup(CommandEncoder& encoder) override {
    // Both arguments of the kernel are bound, so an unset argument cannot be what stops the
    // dispatch.
    encoder.set(dummy_, 0);
    encoder.set(dummy_, 1);
  }
  std::shared_ptr<TextureHolder> dummy_ = testing::make_texture(1, 1);
};

TEST(Kernel, ArgumentsLeftUnboundAreRefusedNotTakenFromTheLastDispatch) {
  const std::vector<float> texels = testing::ramp(16);
  // The sevens tell the two runs apart: had the second one gone through, it would have read them
  // at index 0 and copied them over the first destination.
  auto first_destination = make_texture(2, 2), other = make_texture(2, 2, 1, std::vector<float>(16, 7.0f));
  PassKernel pass(queue(), make_texture(2, 2, 1, texels), first_destination, true, kernel_library());
  pass.process();
  // Only the destination is bound now (at 0); index 1 still holds the first run's destination.
  pass.set_source(nullptr);
  pass.set_destination(other);
  try {
    pass.process();
    FAIL() << "dispatched with an argument of the previous dispatch";
  } catch (const std::runtime_error& e) {
    // The message must name both the kernel and the index that was left unbound.
    EXPECT_NE(std::string(e.what()).find("kernel_velumbra_pass: argument 1"), std::string::npos) << e.what();
  }
  // Checks the memory as well as the exception: the ramp of the first run must still be there.
  EXPECT_EQ(testing::read(first_destination), texels) << "the first run's destination was written again";
}

TEST(Kernel, ZeroSizedGridDispatchesNothing) {
  EmptyGridKernel kernel(queue(), "kernel_velumbra_pass", nullptr, nullptr, true, kernel_library());
  EXPECT_NO_THROW(kernel.process());
}

}  // namespace
}  // namespace velumbra
