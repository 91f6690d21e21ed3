// The false-colour view: its three dispatches, the zone of every level, and the legend on a frame.

#include "engine/output/false_colors_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/defaults.h"
#include "gpu/testing/dispatch_recorder.h"
#include "gpu/testing/gpu_test.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;

std::shared_ptr<FalseColorsKernel> make_pass(const std::shared_ptr<TextureHolder>& frame) {
  return std::make_shared<FalseColorsKernel>(queue(), frame, frame, true, kernel_library());
}

TEST(FalseColors, RunsRampThenZonesThenScale) {
  const auto frame = make_texture(1024, 576);
  DispatchRecorder recorder;  // the legend resizes are recorded, not run
  const auto pass = make_pass(frame);
  ASSERT_TRUE(pass->resized());
  ASSERT_TRUE(pass->scale()->resized());
  recorder.clear();
  pass->process();

  std::vector<std::string> frame_passes;
  for (const auto& name : recorder.names()) {
    if (name != "kernel_bicubic") frame_passes.push_back(name);
  }
  EXPECT_EQ(frame_passes, (std::vector<std::string>{"kernel_overlay_image", "kernel_falseColor", "kernel_overlay_image"}));
  EXPECT_EQ(recorder.dispatches().size(), 3u) << "the legend was already fitted to this frame";
  const auto& zones = recorder.dispatches()[1];
  EXPECT_TRUE(zones.binds(0, frame));
  EXPECT_TRUE(zones.binds(1, frame));
  ASSERT_EQ(zones.at(2).kind, testing::Argument::Kind::memory);
  EXPECT_EQ(zones.at(2).memory->get_length(), 192u);
  EXPECT_EQ(zones.value<int>(3), 16);
  EXPECT_EQ(zones.grid, (CommandEncoder::Size{1024, 576, 1}));
  EXPECT_TRUE(recorder.dispatches()[0].binds(2, pass->resized()));
  EXPECT_TRUE(recorder.dispatches()[2].binds(2, pass->scale()->resized()));
}

// The scale blends as "over" only where the load action has set the host's overlay type.
TEST(FalseColors, TheScaleFollowsTheOverlayType) {
  const Defaults::OverlayType before = Defaults::get_overlay_type();
  for (const auto& [type, option_b] : {std::pair{Defaults::overlay_none, false}, std::pair{Defaults::overlay_host, true}}) {
    Defaults::set_overlay_type(type);
    const FalseColorsKernel pass(queue(), nullptr, nullptr, true, kernel_library());
    EXPECT_EQ(pass.scale()->options().option_b, option_b) << type;
    EXPECT_TRUE(pass.options().option_b) << "the ramp is always drawn over";
    EXPECT_FALSE(pass.resized()) << "no destination, no legend";
  }
  Defaults::set_overlay_type(before);
}

// The video level of a luma: 1.0 reads 109 IRE, the top of the scale.
double ire_of(double luma) { return (255.0 * luma - 16.0) / 219.0 * 100.0; }
double luma_of(double ire) { return (ire / 100.0 * 219.0 + 16.0) / 255.0; }

// A frame one texel wide has no room for the legend: the whole pass is then the zone mapping, and
// a ramp of grey levels shows each band's colour right up to both its edges.
TEST(FalseColors, PaintsEachBandInItsZoneColour) {
  const std::vector<math::float3>& map = Defaults::false_color_map;
  const int zones = int(map.size());
  const double band = 109.0 / zones;
  std::vector<float> levels = {-0.1f, 1.2f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()};
  std::vector<int> expected = {0, zones - 1, 0, zones - 1};
  for (int k = 0; k < zones; ++k) {
    const double margin = 1e-5;  // in luma, about 0.001 IRE
    levels.insert(levels.end(), {float(luma_of(k * band) + margin), float(luma_of((k + 1) * band) - margin)});
    expected.insert(expected.end(), {k, k});
  }
  std::vector<float> texels;
  for (size_t i = 0; i < levels.size(); ++i) texels.insert(texels.end(), {levels[i], levels[i], levels[i], 0.25f + i});
  const auto frame = make_texture(1, levels.size(), 1, texels);
  const auto pass = make_pass(frame);
  EXPECT_FALSE(pass->resized());
  pass->process();
  const std::vector<float> out = read(frame);
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "level " << levels[i] << " (" << ire_of(levels[i]) << " IRE)");
    const math::float3& colour = map[expected[i]];
    EXPECT_EQ(out[4 * i], colour[0]);
    EXPECT_EQ(out[4 * i + 1], colour[1]);
    EXPECT_EQ(out[4 * i + 2], colour[2]);
    EXPECT_EQ(out[4 * i + 3], 0.25f + i) << "alpha passes through";
  }
}

// The whole view on a flat frame: the ramp shows the zones of 109, 50 and 0 beside its ticks, the
// scale's panel keeps its translucent grey over the mapped frame, everything else is the frame's
// zone.
TEST(FalseColors, DrawsTheLegendOnAFlatFrame) {
  constexpr size_t w = 1024, h = 576;  // the legend at 0.2667 of its 3840 x 2160
  constexpr float level = 0.45f;       // 45 IRE
  const std::vector<math::float3>& map = Defaults::false_color_map;
  const int frame_zone = int(ire_of(level) / (109.0 / map.size()));
  const auto frame = make_texture(w, h, 1, std::vector<float>(w * h * 4, level));
  const Defaults::OverlayType before = Defaults::get_overlay_type();
  Defaults::set_overlay_type(Defaults::overlay_host);  // as the load action leaves it
  make_pass(frame)->process();
  Defaults::set_overlay_type(before);
  const std::vector<float> out = read(frame);
  const auto at = [&](size_t x, size_t y) {
    const size_t i = 4 * (x + w * y);
    return math::float3{out[i], out[i + 1], out[i + 2]};
  };
  const auto expect_zone = [&](size_t x, size_t y, int zone) {
    const math::float3 got = at(x, y);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(got[c], map[zone][c]) << "texel " << x << ", " << y << " zone " << zone;
  };

  const auto row = [](double legend_row) { return size_t((legend_row + 0.5) * h / 2160.0); };
  const size_t ramp_x = size_t(192.5 * w / 3840.0);  // the middle of the ramp's columns 163-222
  expect_zone(ramp_x, row(155.5), int(map.size()) - 1);  // the 109 tick
  expect_zone(ramp_x, row(1100.5), int(50.0 / (109.0 / map.size())));
  expect_zone(ramp_x, row(2003.5), 0);
  expect_zone(w / 2, h / 2, frame_zone);
  expect_zone(w - 1, 0, frame_zone);
  expect_zone(ramp_x, row(60), frame_zone);  // above the legend

  // The panel, away from ticks and labels: grey 127/256 at alpha 129/256 over the mapped frame.
  const float alpha = 129.0f / 256.0f, grey = 127.0f / 256.0f;
  const math::float3 panel = at(size_t(60.5 * w / 3840.0), row(1500));
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(panel[c], map[frame_zone][c] * (1 - alpha) + grey * alpha, 2e-3f) << c;
  EXPECT_EQ(out[3], level) << "alpha passes through";
}

}  // namespace
}  // namespace velumbra
