#include "kernels/unary_kernel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "gpu/testing/dispatch_recorder.h"
#include "gpu/testing/gpu_test.h"
#include "kernels/gaussian_blur.h"
#include "kernels/tests/image_reference.h"
#include "kernels/weights.h"

namespace velumbra {
namespace {

using ::testing::FloatNear;
using ::testing::Pointwise;
using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;

// The blur-only path's transform: nothing active, direction 2.
ChannelsDesc::Transform plain() {
  ChannelsDesc::Transform t;
  t.beta = math::float4{1, 1, 1, 1};
  return t;
}

// ---- weight functions ----

TEST(GaussianWeights, TapCountsAndScalesForTheRadii) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float radius, accuracy;
    size_t taps;
    float scale;
  };
  const Case cases[] = {
      {1.0f, 0.001f, 7, 1.0f},       {10.0f, 0.001f, 23, 1.0f},   {17.0f, 0.001f, 39, 1.0f},
      {17.5f, 0.001f, 23, 0.5f},     {40.0f, 0.001f, 23, 0.25f},  {17.0f, 1e-8f, 53, 1.0f},
      {0.0f, 0.001f, 0, 1.0f},       {-3.0f, 0.001f, 0, 1.0f},    {NAN, 0.001f, 0, 1.0f},
      {inf, 0.001f, 0, 1.0f},
      // So small that sigma (radius / 2) rounds to 0: the unit tap, not NaN.
      {std::numeric_limits<float>::denorm_min(), 0.001f, 3, 1.0f},
      // Accuracies that would make the tail length infinite or NaN stay finite.
      {10.0f, 0.0f, 69, 1.0f},       {10.0f, -1.0f, 69, 1.0f},    {10.0f, 2.0f, 23, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "radius " << c.radius << " accuracy " << c.accuracy);
    std::vector<float> w;
    const std::optional<std::any> data = GaussianBlurOptions{{c.radius, 0, 0, 0}, c.accuracy};
    EXPECT_EQ(GaussianBlur::weights(0, w, data), c.scale);
    EXPECT_EQ(w.size(), c.taps);
    if (!w.empty()) {
      EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 1.0f, 1e-5f);
    }
  }
  // Radius 10: sigma 5 at full size.
  std::vector<float> w, expected;
  GaussianBlur::weights(0, w, GaussianBlurOptions{{10, 0, 0, 0}, 0.001f});
  math::make_gaussian_kernel(expected, 23, 5.0f);
  EXPECT_EQ(w, expected);
}

TEST(OpticalResolutionWeights, RadiusOneIsAWindowedThreeTapResampler) {
  std::vector<float> w;
  EXPECT_EQ(OpticalResolution::weights(1, w, DeresolutionOptions{{0, 1, 0, 0}}), 1.0f);
  const float e = std::exp(-0.5f);
  const float r[3] = {0.125f * e, 0.8888889f, 0.125f * e};
  const float sum = r[0] + r[1] + r[2];
  EXPECT_THAT(w, Pointwise(FloatNear(1e-6f), std::vector<float>{r[0] / sum, r[1] / sum, r[2] / sum}));
  // Radius 0 and radii that are no number of texels filter nothing.
  for (float radius : {0.0f, -1.0f, NAN, std::numeric_limits<float>::infinity()}) {
    w.clear();
    EXPECT_EQ(OpticalResolution::weights(0, w, DeresolutionOptions{{radius, 1, 0, 0}}), 1.0f);
    EXPECT_TRUE(w.empty()) << radius;
  }
}

TEST(BlurWeights, ForeignUserDataAndBadChannelsThrow) {
  std::vector<float> w;
  EXPECT_THROW(GaussianBlur::weights(0, w, DeresolutionOptions{}), std::bad_any_cast);
  EXPECT_THROW(OpticalResolution::weights(0, w, GaussianBlurOptions{}), std::bad_any_cast);
  EXPECT_THROW(GaussianBlur::weights(4, w, GaussianBlurOptions{}), std::out_of_range);
  EXPECT_THROW(OpticalResolution::weights(4, w, DeresolutionOptions{}), std::out_of_range);
  EXPECT_EQ(GaussianBlur::weights(0, w, std::nullopt), 1.0f);
  EXPECT_TRUE(w.empty());
}

// ---- host side of the convolution ----

TEST(UnaryKernelHost, WideRadiiConvolveReducedChannels) {
  const auto source = make_texture(64, 32), destination = make_texture(64, 32);
  GaussianBlur blur(queue(), std::array<float, 4>{10.0f, 40.0f, 17.5f, 0.0f}, plain(), VLBR_EdgeClamp, 0.001f, true,
                    kernel_library());
  DispatchRecorder recorder;
  blur.process(source, destination);
  // One split per plane size (red with the unreduced alpha, then green, then blue), the two
  // passes of each blurred channel, and the merges of the planes of the frame's size, then of the
  // reduced ones.
  const std::vector<std::string> expected = {
      "image_to_channels",          "image_to_one_channel",     "image_to_one_channel",
      "kernel_convolve_horizontal", "kernel_convolve_vertical", "kernel_convolve_horizontal",
      "kernel_convolve_vertical",   "kernel_convolve_horizontal", "kernel_convolve_vertical",
      "channels_to_image",          "one_channel_to_image"};
  ASSERT_EQ(recorder.names(), expected);
  const auto& d = recorder.dispatches();
  const CommandEncoder::Size channel_grids[3] = {{64, 32, 1}, {16, 8, 1}, {32, 16, 1}};
  EXPECT_EQ(d[0].value<int>(5), 0b1001) << "red and the unreduced alpha split together";
  for (int c = 0; c < 3; ++c) {
    const auto& h = d[3 + 2 * c];
    const auto& v = d[4 + 2 * c];
    EXPECT_EQ(d[c].grid, channel_grids[c]) << "split of channel " << c;
    EXPECT_TRUE(d[c].binds(1 + c, blur.get_input()->get_channels()->at(c)));
    if (c > 0) {
      EXPECT_EQ(d[c].value<int>(7), 1 << c) << "channels the split of channel " << c << " writes";
    }
    EXPECT_EQ(h.grid, channel_grids[c]);
    EXPECT_EQ(v.grid, channel_grids[c]);
    EXPECT_EQ(h.value<int>(5), 23) << "taps of channel " << c;
    EXPECT_EQ(h.value<int>(9), c);
    EXPECT_EQ(h.value<int>(2), int(channel_grids[c].width));
    // Horizontal reads the split and writes the intermediate; vertical writes it back.
    EXPECT_TRUE(h.binds(0, blur.get_input()->get_channels()->at(c)));
    EXPECT_TRUE(v.binds(1, blur.get_input()->get_channels()->at(c)));
    EXPECT_EQ(h.at(1).memory, v.at(0).memory);
  }
  for (const auto* merge : {&d[9], &d[10]})
    EXPECT_EQ(merge->grid, (CommandEncoder::Size{64, 32, 1})) << "merge covers the destination";
  EXPECT_EQ(d[9].value<int>(5), 0b1001);
  EXPECT_EQ(d[10].value<int>(8), 0b0110);
  EXPECT_EQ(blur.get_scales()[1], (ChannelsDesc::Scale{0.25f, 0.25f}));
  EXPECT_EQ(blur.get_scales()[3], (ChannelsDesc::Scale{1.0f, 1.0f}));
  EXPECT_EQ(blur.get_output()->get_transform().direction, VLBR_ChannelNone);
}

TEST(UnaryKernelHost, RunsOnlyOnceGivenTexturesAndKeepsTheEdgeMode) {
  const auto source = make_texture(8, 8), destination = make_texture(8, 8);
  GaussianBlur blur(queue(), source, destination, 2.0f, plain(), VLBR_EdgeClamp, 0.001f, true, kernel_library());
  DispatchRecorder recorder;
  blur.process();
  EXPECT_TRUE(recorder.dispatches().empty()) << "textures given to the constructor only are not enough";

  blur.process(source, destination);
  // One split and one merge of the four planes (all of the frame's size), and two passes per colour.
  EXPECT_EQ(recorder.names(), (std::vector<std::string>{"image_to_channels", "kernel_convolve_horizontal",
                                                        "kernel_convolve_vertical", "kernel_convolve_horizontal",
                                                        "kernel_convolve_vertical", "kernel_convolve_horizontal",
                                                        "kernel_convolve_vertical", "channels_to_image"}));
  const auto first_run = recorder.dispatches();
  recorder.clear();
  blur.set_edge_mode(VLBR_EdgeMirror);
  blur.process(source, destination);
  ASSERT_EQ(recorder.dispatches().size(), first_run.size());
  for (size_t i = 0; i < first_run.size(); ++i) {
    const auto& before = first_run[i];
    const auto& after = recorder.dispatches()[i];
    for (const auto& [index, argument] : before.arguments) {
      if (argument.kind != testing::Argument::Kind::bytes) continue;
      const bool edge = before.function.starts_with("kernel_convolve") && index == 6;
      if (edge)
        EXPECT_EQ(after.value<int>(6), int(VLBR_EdgeMirror));
      else
        EXPECT_EQ(after.bytes(index), argument.bytes) << before.function << " argument " << index;
    }
  }

  // No user data: split and merge only; set_accuracy before any radius keeps the radii at 0.
  UnaryKernel bare(queue(), UnaryKernel::Options{}, plain(), true, kernel_library());
  recorder.clear();
  bare.process(source, destination);
  EXPECT_EQ(recorder.names(), (std::vector<std::string>{"image_to_channels", "channels_to_image"}));

  GaussianBlur later(queue(), 0.0f, plain(), VLBR_EdgeClamp, 0.001f, true, kernel_library());
  later.set_accuracy(1e-8f);
  EXPECT_EQ(later.get_radius(), (std::array<float, 4>{0, 0, 0, 0}));
  later.set_radius(5.0f);
  EXPECT_EQ(later.get_radius(), (std::array<float, 4>{5, 5, 5, 0}));
  EXPECT_EQ(std::any_cast<GaussianBlurOptions>(*later.get_options().user_data).accuracy, 1e-8f);
}

TEST(UnaryKernelHost, InPlaceTouchesOnlyTheBlurredChannels) {
  // Red and green blurred, blue and alpha not: in place each blurred channel is split into its
  // plane, convolved both ways and merged back alone.
  const auto texture = make_texture(16, 8);
  GaussianBlur blur(queue(), std::array<float, 4>{3.0f, 1.5f, 0.0f, 0.0f}, plain(), VLBR_EdgeClamp, 0.001f, true,
                    kernel_library());
  DispatchRecorder recorder;
  blur.process(texture, texture);
  EXPECT_EQ(recorder.names(),
            (std::vector<std::string>{"image_to_plane", "image_to_plane", "kernel_convolve_horizontal4",
                                      "kernel_convolve_vertical4", "kernel_convolve_horizontal4",
                                      "kernel_convolve_vertical4", "plane_to_image", "plane_to_image"}));
  const auto& d = recorder.dispatches();
  for (int c = 0; c < 2; ++c) {
    const auto plane = blur.get_input()->get_channels()->at(c);
    EXPECT_TRUE(d[c].binds(0, texture));
    EXPECT_TRUE(d[c].binds(1, plane));
    EXPECT_EQ(d[c].value<int>(2), c);
    EXPECT_EQ(d[c].grid, (CommandEncoder::Size{16, 8, 1}));
    EXPECT_TRUE(d[2 + 2 * c].binds(0, plane)) << "the horizontal pass reads the split";
    EXPECT_TRUE(d[3 + 2 * c].binds(1, plane)) << "the vertical pass writes it back";
    for (const auto* pass : {&d[2 + 2 * c], &d[3 + 2 * c]})
      EXPECT_EQ(pass->grid, (CommandEncoder::Size{4, 8, 1})) << "four texels a work-item";
    EXPECT_TRUE(d[6 + c].binds(0, texture));
    EXPECT_TRUE(d[6 + c].binds(1, plane));
    EXPECT_EQ(d[6 + c].value<int>(2), c);
  }

  // What the planes cannot serve alone goes through the whole split and merge.
  const auto with_mask = [] {
    ChannelsDesc::Transform t = plain();
    t.mask = make_texture(1, 1, 1, {1, 1, 1, 1});
    return t;
  };
  const auto inverse = [] {
    ChannelsDesc::Transform t = plain();
    t.direction = VLBR_ChannelInverse;
    return t;
  };
  struct Case {
    const char* what;
    std::array<float, 4> radius;
    ChannelsDesc::Transform transform;
    bool in_place;
  };
  const Case cases[] = {
      {"a reduced channel", {40.0f, 1.5f, 0.0f, 0.0f}, plain(), true},
      {"a transform mask", {3.0f, 1.5f, 0.0f, 0.0f}, with_mask(), true},
      {"an inverse split", {3.0f, 1.5f, 0.0f, 0.0f}, inverse(), true},
      {"two textures", {3.0f, 1.5f, 0.0f, 0.0f}, plain(), false},
  };
  for (const Case& c : cases) {
    GaussianBlur other(queue(), c.radius, c.transform, VLBR_EdgeClamp, 0.001f, true, kernel_library());
    recorder.clear();
    const auto destination = c.in_place ? texture : make_texture(16, 8);
    other.process(texture, destination);
    const auto names = recorder.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "image_to_plane"), 0) << c.what;
    EXPECT_EQ(std::count(names.begin(), names.end(), "kernel_convolve_vertical4"), 0) << c.what;
    EXPECT_EQ(std::count(names.begin(), names.end(), "plane_to_image"), 0) << c.what;
  }

  // Nothing blurred in place: nothing to do.
  GaussianBlur nothing(queue(), 0.0f, plain(), VLBR_EdgeClamp, 0.001f, true, kernel_library());
  recorder.clear();
  nothing.process(texture, texture);
  EXPECT_TRUE(recorder.dispatches().empty());
}

// ---- on the device ----

TEST(UnaryKernel, ImpulseResponseWithClampedBorders) {
  // An asymmetric even list shows a flipped or shifted tap; impulses at a corner and next to an
  // edge show the clamping (the clamped taps pile onto the edge texel).
  const std::vector<float> taps = {0.1f, 0.2f, 0.3f, 0.4f};
  UnaryKernel::Options options;
  options.horizontal = options.vertical = [&](int channel, std::vector<float>& w, const std::optional<std::any>&) {
    if (channel < 3) w = taps;
    return 1.0f;
  };
  options.user_data = 0;
  testing::Image image(6, 5, 0.0f);
  image.at(0, 0, 0) = 1.0f;
  image.at(4, 2, 1) = 1.0f;
  image.at(5, 4, 2) = 1.0f;
  for (size_t i = 3; i < image.texels.size(); i += 4) image.texels[i] = 0.75f;
  const auto source = make_texture(6, 5, 1, image.texels), destination = make_texture(6, 5);
  UnaryKernel kernel(queue(), options, plain(), true, kernel_library());
  kernel.process(source, destination);
  const auto expected = testing::convolve_separable(image, taps);
  EXPECT_LT(testing::max_difference(read(destination), expected.texels), 1e-6f);
  EXPECT_EQ(read(destination)[3], 0.75f) << "alpha has no weights and passes through";
}

TEST(UnaryKernel, ChannelWithWeightsInOneDirectionOnlyIsStillWritten) {
  const std::vector<float> taps = {0.25f, 0.5f, 0.25f};
  UnaryKernel::Options options;
  options.horizontal = [&](int channel, std::vector<float>& w, const std::optional<std::any>&) {
    if (channel == 0) w = taps;
    return 1.0f;
  };
  options.user_data = 0;
  testing::Image image(5, 1, 0.0f);
  image.at(2, 0, 0) = 4.0f;
  const auto source = make_texture(5, 1, 1, image.texels), destination = make_texture(5, 1);
  UnaryKernel(queue(), source, destination, options, plain(), true, kernel_library()).process(source, destination);
  const auto out = read(destination);
  EXPECT_THAT((std::vector<float>{out[0], out[4], out[8], out[12], out[16]}),
              Pointwise(FloatNear(1e-6f), std::vector<float>{0, 1, 2, 1, 0}));
}

TEST(GaussianBlur, RadiusZeroSplitsAndMergesExactly) {
  const testing::Image image = testing::smooth_image(9, 7);
  const auto source = make_texture(9, 7, 1, image.texels), destination = make_texture(9, 7);
  GaussianBlur blur(queue(), 0.0f, plain(), VLBR_EdgeClamp, 0.001f, true, kernel_library());
  blur.process(source, destination);
  EXPECT_EQ(read(destination), image.texels);
}

TEST(GaussianBlur, FullResolutionMatchesTheSeparableReference) {
  const testing::Image image = testing::smooth_image(48, 40);
  const auto source = make_texture(48, 40, 1, image.texels), destination = make_texture(48, 40);
  GaussianBlur blur(queue(), 10.0f, plain(), VLBR_EdgeClamp, 0.001f, true, kernel_library());
  blur.process(source, destination);
  std::vector<float> taps;
  math::make_gaussian_kernel(taps, 23, 5.0f);
  const auto expected = testing::convolve_separable(image, taps);
  EXPECT_LT(testing::max_difference(read(destination), expected.texels), 1e-5f);

  // In place: the split reads the whole source before the merge writes any of it.
  const auto texture = make_texture(48, 40, 1, image.texels);
  blur.process(texture, texture);
  EXPECT_EQ(read(texture), read(destination));
}

TEST(GaussianBlur, InPlaceMatchesTheRunIntoASecondTexture) {
  // Through the halation's kind of transform (a log compression of the blurred channels, each
  // side switchable) and without one, at every edge mode, on a frame whose width is no multiple of
  // the four texels a work-item of the passes in place takes; blue and alpha are not blurred and
  // come back bit-exact.
  const testing::Image image = testing::smooth_image(37, 23);
  ChannelsDesc::Transform log;
  log.alpha = math::float4{6.35f, 4.35f, 4.0f, 0.0f};
  log.beta = math::float4{1.0f, 1.0f, 1.0f, 0.0f};
  log.active = math::uint4{1u, 1u, 1u, 0u};
  log.direction = VLBR_ChannelForward;
  ChannelsDesc::Transform split_only = log, merge_only = log;
  split_only.output_enabled = false;
  merge_only.input_enabled = false;
  const std::pair<const char*, ChannelsDesc::Transform> transforms[] = {
      {"none", plain()}, {"log", log}, {"log on the split only", split_only}, {"log on the merge only", merge_only}};
  for (const auto& [what, transform] : transforms)
    for (const VLBR_EdgeMode edge : {VLBR_EdgeClamp, VLBR_EdgeMirror, VLBR_EdgeZero}) {
      SCOPED_TRACE(::testing::Message() << what << ", edge mode " << int(edge));
      GaussianBlur blur(queue(), std::array<float, 4>{5.0f, 2.5f, 0.0f, 0.0f}, transform, edge, 1e-8f, true,
                        kernel_library());
      const auto source = make_texture(37, 23, 1, image.texels), destination = make_texture(37, 23);
      blur.process(source, destination);
      const auto texture = make_texture(37, 23, 1, image.texels);
      blur.process(texture, texture);
      const auto expected = read(destination), in_place = read(texture);
      ASSERT_EQ(in_place.size(), expected.size());
      for (size_t i = 0; i < expected.size(); ++i) {
        if (i % 4 >= 2)
          ASSERT_EQ(in_place[i], image.texels[i]) << "unblurred component " << i;
        else
          ASSERT_NEAR(in_place[i], expected[i], 1e-6f * (1.0f + std::fabs(expected[i]))) << "component " << i;
      }
    }
}

TEST(GaussianBlur, WideRadiusOnAReducedChannelStaysCloseToFullResolution) {
  // Radius 40 runs at a quarter size: 23 taps of sigma 5, reaching 11 reduced texels. The
  // reference applies the same kernel at full size (sigma 20, reaching 44 texels, 89 taps). The
  // box reduction, the coarser tap spacing and the bilinear enlargement cost a little: within
  // 0.03 everywhere, borders included, on a picture whose values span 0 to about 3.9.
  const testing::Image image = testing::smooth_image(160, 120);
  const auto source = make_texture(160, 120, 1, image.texels), destination = make_texture(160, 120);
  GaussianBlur blur(queue(), 40.0f, plain(), VLBR_EdgeClamp, 0.001f, true, kernel_library());
  blur.process(source, destination);
  std::vector<float> taps;
  math::make_gaussian_kernel(taps, 89, 20.0f);
  const auto expected = testing::convolve_separable(image, taps);
  EXPECT_LT(testing::max_difference(read(destination), expected.texels, 3), 0.03f);
}

TEST(OpticalResolution, SoftenedImpulseStaysInPlace) {
  // An impulse in red, green and blue at the centre of a frame wide enough for the widest kernel
  // (15 taps at radius 8): the softened spot keeps its mass and its centroid on every radius, the
  // grain's fractional ones (1.45 x its radius) included.
  constexpr int size = 33, centre = 16;
  testing::Image image(size, size, 0.0f);
  for (int c = 0; c < 3; ++c) image.at(centre, centre, c) = 1.0f;
  const auto source = make_texture(size, size, 1, image.texels), destination = make_texture(size, size);
  for (const float radius : {1.0f, 2.0f, 3.0f, 4.35f, 5.0f, 8.0f}) {
    SCOPED_TRACE(::testing::Message() << "radius " << radius);
    OpticalResolution(queue(), radius, plain(), VLBR_EdgeClamp, true, kernel_library()).process(source, destination);
    const std::vector<float> out = read(destination);
    for (int c = 0; c < 3; ++c) {
      double mass = 0.0, x = 0.0, y = 0.0;
      for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
          const double v = out[4 * (i + size * j) + c];
          mass += v;
          x += v * i;
          y += v * j;
        }
      EXPECT_NEAR(mass, 1.0, 1e-5) << "channel " << c;
      EXPECT_NEAR(x / mass, centre, 0.01) << "channel " << c;
      EXPECT_NEAR(y / mass, centre, 0.01) << "channel " << c;
    }
    EXPECT_LT(out[4 * (centre + size * centre)], 1.0f) << "the impulse is softened";
  }
}

TEST(OpticalResolution, BadRadiiLeaveEveryTexelFinite) {
  // No number of texels filters nothing; an absurdly wide radius runs the widest kernel, whose taps
  // all clamp onto this small frame.
  const testing::Image image = testing::smooth_image(4, 4);
  const auto source = make_texture(4, 4, 1, image.texels), destination = make_texture(4, 4);
  constexpr float inf = std::numeric_limits<float>::infinity();
  for (const float radius : {NAN, inf, -1.0f, std::numeric_limits<float>::denorm_min(), 1e30f}) {
    OpticalResolution(queue(), radius, plain(), VLBR_EdgeClamp, true, kernel_library()).process(source, destination);
    const std::vector<float> out = read(destination);
    for (float v : out) ASSERT_TRUE(std::isfinite(v)) << "radius " << radius;
    if (radius != 1e30f) {
      EXPECT_EQ(out, image.texels) << "radius " << radius;
    }
  }
}

}  // namespace
}  // namespace velumbra
