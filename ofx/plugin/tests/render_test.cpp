// The render road through the project's strict host, on CPU images and on the host's OpenCL queue.

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "ofx/plugin/tests/plugin_host.h"
#include "ofxImageEffect.h"

namespace velumbra::ofx::testing {
namespace {

class RenderTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() { start(VELUMBRA_PLUGIN_BUNDLE); }

  Frame render(host::Instance& instance, const Frame& source, RenderMode mode = RenderMode::cpu) {
    auto result = instance.render(source, {0, mode});
    EXPECT_TRUE(result) << result.error().message() << "\n" << messages();
    return result ? std::move(*result) : Frame();
  }
};

class ModeTest : public RenderTest, public ::testing::WithParamInterface<RenderMode> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (GetParam() == RenderMode::opencl && !host_renders_opencl()) GTEST_SKIP() << "the host has no OpenCL render";
  }
};

TEST_P(ModeTest, GrainOffIsABitExactCopy) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  set(*instance, {{"grainEnabled", "false"}});
  const Frame source = gradient(37, 23);
  const Frame output = render(*instance, source, GetParam());
  EXPECT_EQ(output.pixels, source.pixels);
  EXPECT_EQ(messages(), "");
}

TEST_P(ModeTest, SkippedWindowSizesGetTheSourceUnchanged) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  for (auto [width, height] : {std::pair{200, 180}, std::pair{550, 500}}) {
    const Frame source = gradient(width, height);
    EXPECT_EQ(render(*instance, source, GetParam()).pixels, source.pixels) << width << "x" << height;
  }
  EXPECT_EQ(messages(), "");
}

TEST_P(ModeTest, UnsupportedOutputClipFails) {
  struct Case {
    const char* property;
    const char* value;
  };
  for (const Case& c : {Case{kOfxImageEffectPropComponents, kOfxImageComponentRGB},
                        Case{kOfxImageEffectPropPixelDepth, kOfxBitDepthHalf}}) {
    SCOPED_TRACE(c.value);
    host_->clear_records();
    auto instance = make_instance();
    ASSERT_TRUE(instance);
    host::Clip* output = instance->effect().find_clip(kOfxImageEffectOutputClipName);
    ASSERT_TRUE(output);
    output->props().set(c.property, 0, std::string(c.value));
    auto result = instance->render(gradient(16, 8), {0, GetParam()});
    EXPECT_FALSE(result);
    EXPECT_EQ(instance->last_status(), kOfxStatFailed);
    EXPECT_EQ(messages(), std::string(kOfxMessageError) + ": kOfxStatErrUnsupported\n");
  }
}

TEST_P(ModeTest, MismatchedSourceClipFailsWithItsReason) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  host::Clip* source = instance->effect().find_clip(kOfxImageEffectSimpleSourceClipName);
  ASSERT_TRUE(source);
  source->props().set(kOfxImageEffectPropComponents, 0, std::string(kOfxImageComponentRGB));
  EXPECT_FALSE(instance->render(gradient(16, 8), {0, GetParam()}));
  EXPECT_EQ(instance->last_status(), kOfxStatFailed);
  EXPECT_NE(messages().find("Source and output clips differ in format"), std::string::npos) << messages();
}

TEST_P(ModeTest, InstancesRenderOnSeveralThreads) {
  auto first = make_instance();
  auto second = make_instance();
  ASSERT_TRUE(first && second);
  const Frame source = gradient(41, 19);
  auto run = [&](host::Instance& instance, bool& exact) {
    exact = instance.set_param_text("grainEnabled", "false").value() == 0;
    for (int frame = 0; frame < 8 && exact; ++frame) {
      auto output = instance.render(source, {double(frame), GetParam()});
      exact = output && output->pixels == source.pixels;
    }
  };
  bool first_exact = false, second_exact = false;
  std::thread other([&] { run(*second, second_exact); });
  run(*first, first_exact);
  other.join();
  EXPECT_TRUE(first_exact);
  EXPECT_TRUE(second_exact);
  EXPECT_EQ(messages(), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, ModeTest, ::testing::Values(RenderMode::cpu, RenderMode::opencl),
                         [](const auto& info) { return info.param == RenderMode::cpu ? "Cpu" : "OpenCL"; });

// Three flat bands, dark, middle and bright, and the grain measured inside each: the relative
// deviation of the output from the input, as luminance, chroma and neighbour correlation.
struct Bands {
  static constexpr int band = 64;
  static constexpr int height = 64;
  static constexpr float levels[3] = {0.1f, 0.5f, 0.9f};

  static Frame frame() {
    Frame frame(3 * band, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < 3 * band; ++x) {
        float* p = frame.at(x, y);
        p[0] = p[1] = p[2] = levels[x / band];
        p[3] = 1.0f;
      }
    return frame;
  }
};

struct Grain {
  double luminance = 0;   // deviation of the channel mean
  double chroma = 0;      // deviation of red against green
  double correlation = 0; // of horizontal neighbours' luminance deviations
  bool alpha_kept = true;
};

Grain measure(const Frame& output, int band) {
  const float level = Bands::levels[band];
  std::vector<double> lum;
  double chroma = 0;
  const int margin = 10;
  bool alpha_kept = true;
  for (int y = margin; y < Bands::height - margin; ++y)
    for (int x = band * Bands::band + margin; x < (band + 1) * Bands::band - margin; ++x) {
      const float* p = output.at(x, y);
      const double r = p[0] / level - 1, g = p[1] / level - 1, b = p[2] / level - 1;
      lum.push_back((r + g + b) / 3);
      chroma += (r - g) * (r - g);
      alpha_kept = alpha_kept && p[3] == 1.0f;
    }
  double mean = 0, var = 0, cov = 0;
  for (double v : lum) mean += v;
  mean /= double(lum.size());
  for (double v : lum) var += (v - mean) * (v - mean);
  const int width = Bands::band - 2 * margin;
  for (size_t i = 0; i + 1 < lum.size(); ++i)
    if ((i + 1) % size_t(width) != 0) cov += (lum[i] - mean) * (lum[i + 1] - mean);
  Grain grain;
  grain.luminance = std::sqrt(var / double(lum.size()));
  grain.chroma = std::sqrt(chroma / double(lum.size()));
  grain.correlation = var > 0 ? cov / var : 0;
  grain.alpha_kept = alpha_kept;
  return grain;
}

class GrainTest : public RenderTest {
 protected:
  // The grain of each band after setting `values` on a fresh instance.
  std::array<Grain, 3> grain_with(const std::vector<std::pair<std::string, std::string>>& values,
                                  RenderMode mode = RenderMode::cpu) {
    auto instance = make_instance();
    EXPECT_TRUE(instance);
    if (!instance) return {};
    set(*instance, values);
    const Frame output = render(*instance, Bands::frame(), mode);
    if (output.pixels.empty()) return {};
    return {measure(output, 0), measure(output, 1), measure(output, 2)};
  }
};

// One test, so that the renders shared by several checks are made once: a grain render costs a
// film canvas of grain, whatever the frame size.
TEST_F(GrainTest, ParametersChangeTheGrainAsNamed) {
  const auto full = grain_with({{"grainAmount", "100"}});
  {
    SCOPED_TRACE("amount");
    const auto shipped = grain_with({});
    EXPECT_LT(grain_with({{"grainAmount", "0"}})[1].luminance, 1e-6);
    EXPECT_GT(shipped[1].luminance, 1e-4);
    EXPECT_GT(full[1].luminance, 2 * shipped[1].luminance);
    for (const Grain& band : shipped) EXPECT_TRUE(band.alpha_kept);
  }
  {
    SCOPED_TRACE("chroma");
    const Grain mono = grain_with({{"grainColorAmount", "0"}, {"grainAmount", "100"}})[1];
    const Grain colour = grain_with({{"grainColorAmount", "100"}, {"grainAmount", "100"}})[1];
    EXPECT_LT(mono.chroma, 0.05 * mono.luminance);
    EXPECT_GT(colour.chroma, 0.3 * colour.luminance);
    EXPECT_GT(colour.chroma, 1.2 * full[1].chroma);
  }
  {
    // A frame pixel covers many grains of the film canvas: larger grains average out less, so
    // the same amount shows more.
    SCOPED_TRACE("size");
    const Grain coarse = grain_with({{"grainSizeScale", "12"}, {"grainAmount", "100"}})[1];
    EXPECT_GT(coarse.luminance, 1.5 * full[1].luminance);
  }
  struct Tone {
    const char* name;
    int band;
  };
  for (const Tone& c : {Tone{"grainShadows", 0}, Tone{"grainMidtones", 1}, Tone{"grainHighlights", 2}}) {
    SCOPED_TRACE(c.name);
    const auto reduced = grain_with({{"grainAmount", "100"}, {c.name, "0"}});
    // The named band loses most of its grain, and more than any other band does.
    const double named = reduced[c.band].luminance / full[c.band].luminance;
    EXPECT_LT(named, 0.6);
    for (int band = 0; band < 3; ++band)
      if (band != c.band) {
        EXPECT_GT(reduced[band].luminance / full[band].luminance, named);
      }
  }
  EXPECT_EQ(messages(), "");
}

TEST_F(GrainTest, FilmResolutionSharpensTheFrame) {
  // A hard edge on a frame large enough for the film's softening to span pixels, measured on the
  // column profile. The tone sliders at 0 keep the softening but leave out the grain, whose fresh
  // random pattern each frame could lift a column beside the edge past the threshold. Counted:
  // columns the edge is spread over.
  const int width = 1040, height = 620;
  Frame edge(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      float* p = edge.at(x, y);
      p[0] = p[1] = p[2] = x < width / 2 ? 0.2f : 0.8f;
      p[3] = 1.0f;
    }
  auto spread = [&](const char* resolution) {
    auto instance = make_instance();
    set(*instance, {{"grainAmount", "100"}, {"grainResolutionFactor", resolution}, {"grainShadows", "0"},
                    {"grainMidtones", "0"}, {"grainHighlights", "0"}});
    const Frame output = render(*instance, edge);
    int columns = 0;
    for (int x = 0; x < width && !output.pixels.empty(); ++x) {
      double sum = 0;
      for (int y = 0; y < height; ++y) sum += output.at(x, y)[0];
      const double v = sum / height;
      if (v > 0.21 && v < 0.79) ++columns;
    }
    return columns;
  };
  const int sharp = spread("100");
  const int soft = spread("0");
  EXPECT_LE(sharp, 1);
  EXPECT_GE(soft, sharp + 2);
}

TEST_F(GrainTest, GrainOnTheHostQueue) {
  if (!host_renders_opencl()) GTEST_SKIP() << "the host has no OpenCL render";
  const auto bands = grain_with({{"grainAmount", "100"}}, RenderMode::opencl);
  EXPECT_GT(bands[1].luminance, 1e-3);
  EXPECT_TRUE(bands[1].alpha_kept);
  EXPECT_EQ(messages(), "");
}

}  // namespace
}  // namespace velumbra::ofx::testing
