// Renders of the test effect in both host modes: CPU images and OpenCL buffers on the host's queue.

#include <cmath>

#include "tools/host/tests/fixture.h"

namespace velumbra::host::testing {
namespace {

// Renders the gain effect and compares each picture with one computed here. A Settings holds the
// same choice twice, as parameter texts for the instance and as plain values for expected(), so
// the two must be kept in step. The parameterised tests run once with CPU images and once with
// OpenCL buffers, and cover parameters, reused buffers, identity, failure and sequences; the last
// test repeats a CPU render under a different image layout.
struct Settings {
  std::vector<std::pair<std::string, std::string>> params;
  float gain = 1, tint_red = 1;
  bool add = false, invert = false, red_only = false;
};

// What the effect must produce, written independently of it.
Frame expected(const Frame& source, const Settings& s) {
  // Starting from a copy carries alpha over, since the loop below writes only the three colours.
  Frame out = source;
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x) {
      const float* in = source.at(x, y);
      float* o = out.at(x, y);
      for (int c = 0; c < 3; ++c) {
        // A gain of 1 changes nothing in either mode. With 1.5, an input of 0.25 becomes 0.25 +
        // 1.5 - 1 = 0.75 when adding and 0.375 when multiplying.
        float v = s.add ? in[c] + s.gain - 1 : in[c] * s.gain;
        if (c == 0) v *= s.tint_red;
        if (s.invert) v = 1 - v;
        // Comes after the inversion, which would otherwise turn the cleared green and blue into 1.
        if (s.red_only && c > 0) v = 0;
        o[c] = v;
      }
    }
  return out;
}

void expect_near(const Frame& actual, const Frame& wanted) {
  // The sizes are checked first because the loop indexes both pictures by the length of the wanted
  // one.
  ASSERT_EQ(actual.width, wanted.width);
  ASSERT_EQ(actual.height, wanted.height);
  for (size_t i = 0; i < wanted.pixels.size(); ++i)
    ASSERT_NEAR(actual.pixels[i], wanted.pixels[i], 1e-5) << "value " << i << " (pixel " << i / 4 << ")";
}

class RenderTest : public HostTest, public ::testing::WithParamInterface<RenderMode> {};

TEST_P(RenderTest, RendersWhatTheParametersSay) {
  const Settings cases[] = {
      {{{"gain", "2"}}, 2},
      {{{"mode", "Add"}, {"gain", "1.5"}}, 1.5, 1, true},
      {{{"invert", "true"}}, 1, 1, false, true},
      {{{"channel", "red"}, {"tint", "0.5,1,1,1"}, {"gain", "3"}}, 3, 0.5, false, false, true},
  };
  // Unequal sides make swapped width and height show up as wrong pixels.
  const Frame source = gradient(37, 23);
  for (const auto& settings : cases) {
    auto instance = make_instance();
    ASSERT_TRUE(instance);
    for (const auto& [name, value] : settings.params) ASSERT_FALSE(instance->set_param_text(name, value));
    host->clear_records();
    auto frame = instance->render(source, {0.0, GetParam()});
    ASSERT_TRUE(frame) << frame.error().message();
    expect_near(*frame, expected(source, settings));
    EXPECT_TRUE(called("action", kOfxImageEffectActionRender));
    EXPECT_TRUE(called("clipReleaseImage", ""));
  }
}

// The instance keeps its image buffers and the caller its output picture between renders: each
// render still shows its own source, at its own size.
TEST_P(RenderTest, ReusedBuffersShowEachRendersOwnPicture) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  ASSERT_FALSE(instance->set_param_text("gain", "2"));
  const Settings doubled{{}, 2};
  Frame output;
  // The sizes change shape, repeat, then shrink, so a buffer may be replaced, reused as it is, or
  // be larger than needed.
  for (const Frame& source : {gradient(37, 23), gradient(23, 37), gradient(23, 37), gradient(5, 3)}) {
    Frame shifted = source;
    for (float& v : shifted.pixels) v += 0.25f;  // differs from the last render of the same size
    for (const Frame& picture : {source, shifted}) {
      ASSERT_FALSE(instance->render(picture, {0.0, GetParam()}, output));
      expect_near(output, expected(picture, doubled));
    }
  }
}

// No parameter is touched, and the defaults leave the picture as it is, so the plug-in can answer
// identity and no render action follows.
TEST_P(RenderTest, AnIdentityAnswerCopiesTheSource) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  const Frame source = gradient(16, 9);
  host->clear_records();
  auto frame = instance->render(source, {0.0, GetParam()});
  ASSERT_TRUE(frame) << frame.error().message();
  // Compared exactly, without the tolerance of expect_near, since a copy involves no arithmetic.
  EXPECT_EQ(frame->pixels, source.pixels);
  EXPECT_TRUE(called("action", kOfxImageEffectActionIsIdentity));
  EXPECT_FALSE(called("action", kOfxImageEffectActionRender));
}

TEST_P(RenderTest, APluginErrorReachesTheCallerAsMessageAndStatus) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  ASSERT_FALSE(instance->set_param_text("fail", "true"));
  // Time 2 is not arbitrary here: the error message has to name it.
  auto frame = instance->render(gradient(8, 8), {2.0, GetParam()});
  ASSERT_FALSE(frame);
  EXPECT_EQ(instance->last_status(), kOfxStatFailed);
  EXPECT_NE(frame.error().message().find("kOfxStatFailed"), std::string::npos) << frame.error().message();
  EXPECT_NE(frame.error().message().find("render failed on request at time 2"), std::string::npos);
  auto messages = host->messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, kOfxMessageError);
  EXPECT_EQ(messages[0].id, "test.fail");
  EXPECT_EQ(messages[0].effect, instance->effect().handle());
}

TEST_P(RenderTest, ASequenceFollowsKeyedValues) {
  auto instance = make_instance(InstanceOptions{64, 64, 24, 3});
  ASSERT_TRUE(instance);
  ASSERT_FALSE(instance->set_param("gain", {{1.5, 0, 0, 0}, ""}, 0.0));
  ASSERT_FALSE(instance->set_param("gain", {{3.5, 0, 0, 0}, ""}, 2.0));
  const Frame source = gradient(12, 7);
  // The sequence is opened before its first frame and closed after its last, over the same range 0
  // to 2 and in the same mode.
  ASSERT_FALSE(instance->begin_sequence(0, 2, GetParam()));
  for (int t = 0; t < 3; ++t) {
    auto frame = instance->render(source, {double(t), GetParam(), true});
    ASSERT_TRUE(frame) << frame.error().message();
    Settings s;
    // The keys rise by 2 over two frames, so the gain is 1.5, 2.5 and 3.5 at times 0, 1 and 2.
    s.gain = 1.5f + t;
    expect_near(*frame, expected(source, s));
  }
  ASSERT_FALSE(instance->end_sequence(0, 2, GetParam()));
  EXPECT_TRUE(called("action", kOfxImageEffectActionBeginSequenceRender));
  EXPECT_TRUE(called("action", kOfxImageEffectActionEndSequenceRender));
}

INSTANTIATE_TEST_SUITE_P(Modes, RenderTest, ::testing::Values(RenderMode::cpu, RenderMode::opencl),
                         [](const auto& info) { return info.param == RenderMode::cpu ? "Cpu" : "OpenCl"; });

// A plug-in that ignores the bounds or the row bytes of an image reads the wrong pixels here.
TEST_F(HostTest, CpuImagesKeepTheirBoundsAndRowBytes) {
  // Replaces the host that SetUp made; start() drops the old one first, as two cannot exist
  // together.
  start(HostOptions{.layout = {10, 20, 48}});
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  ASSERT_FALSE(instance->set_param_text("gain", "2"));
  const Frame source = gradient(21, 13);
  auto frame = instance->render(source, {});
  ASSERT_TRUE(frame) << frame.error().message();
  Settings s;
  s.gain = 2;
  expect_near(*frame, expected(source, s));
}

}  // namespace
}  // namespace velumbra::host::testing
