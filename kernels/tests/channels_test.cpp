/*
 * Checks the split of an image into four float planes and the merge back, first by what is
 * dispatched and then by the values the device computes. The host tests record dispatches and
 * compare function names, grids and argument slots, so renumbering a kernel's arguments has to be
 * followed here. The device tests run a split, read its planes, and in two of the three pass the
 * same channel set on to a merge whose output is compared with the input. Channel sets are bit
 * masks, with bit 0 for red and bit 3 for alpha.
 */
#include "kernels/channels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "gpu/testing/dispatch_recorder.h"
#include "gpu/testing/gpu_test.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using Scales = ChannelsDesc::Scales;

ChannelsDesc::Transform identity_transform() { return {}; }

// get_contents reports failure through a value that tests true, hence EXPECT_FALSE. The bytes are
// copied into floats, not reinterpreted in place, which avoids aliasing and alignment trouble.
std::vector<float> read_plane(const std::shared_ptr<MemoryHolder>& memory) {
  std::vector<uint8_t> bytes;
  EXPECT_FALSE(memory->get_contents(bytes));
  std::vector<float> floats(bytes.size() / sizeof(float));
  std::memcpy(floats.data(), bytes.data(), bytes.size());
  return floats;
}

// ---- host side ----

struct ScaleCase {
  const char* name;
  Scales scales;
  // Expected width and height of each channel's plane, in channel order.
  std::array<std::pair<size_t, size_t>, 4> sizes;
  // The channels each split dispatch writes (bit i: channel i), in order: one per plane size.
  std::vector<int> splits;
  // The channels of the frame's size, which the straight-line split and merge serve.
  int whole;
};

// For each set of scales, checks the plane sizes, then the dispatches of the split, then those of
// the merge.
TEST(ChannelsHost, BufferSizesAndGridsFollowTheChannelScales) {
  // An empty pair of braces leaves a channel at full size. A quarter of 1920 x 1080 is 480 x 270,
  // and channels of equal size share one split dispatch.
  const ScaleCase cases[] = {
      {"full size", Scales{}, {{{1920, 1080}, {1920, 1080}, {1920, 1080}, {1920, 1080}}}, {0b1111}, 0b1111},
      {"red at a quarter", Scales{{{0.25f, 0.25f}, {}, {}, {}}},
       {{{480, 270}, {1920, 1080}, {1920, 1080}, {1920, 1080}}}, {0b0001, 0b1110}, 0b1110},
      {"green halved across", Scales{{{}, {0.5f, 1.0f}, {}, {}}},
       {{{1920, 1080}, {960, 1080}, {1920, 1080}, {1920, 1080}}}, {0b1101, 0b0010}, 0b1101},
      // A scale that rounds a channel to nothing still leaves it one texel, so the merge writes it.
      {"blue rounded to zero", Scales{{{}, {}, {0.0f, 0.0001f}, {}}},
       {{{1920, 1080}, {1920, 1080}, {1, 1}, {1920, 1080}}}, {0b1011, 0b0100}, 0b1011},
  };
  const auto source = make_texture(1920, 1080);
  const auto destination = make_texture(1920, 1080);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case, made before the split runs, so the dispatch indices below
    // start at 0.
    DispatchRecorder recorder;
    ChannelsInput split(queue(), source, identity_transform(), c.scales, true, kernel_library());
    split.process();
    const auto& channels = split.get_channels();
    ASSERT_TRUE(channels);
    for (int i = 0; i < 4; ++i) {
      const auto [w, h] = c.sizes[i];
      EXPECT_EQ(channels->get_width(i), w) << i;
      EXPECT_EQ(channels->get_height(i), h) << i;
      // A plane stores one float per texel: 480 x 270 takes 518400 bytes.
      EXPECT_EQ(channels->at(i)->get_length(), w * h * sizeof(float)) << i;
    }
    ASSERT_EQ(recorder.dispatches().size(), c.splits.size());
    // The groups come in the order of their lowest channel, so red at a quarter puts 0b0001 before
    // 0b1110, while halved green comes after 0b1101.
    for (size_t k = 0; k < c.splits.size(); ++k) {
      const auto& d = recorder.dispatches()[k];
      // The group of the frame's size goes through the straight-line function, which takes its
      // channel mask in slot 5. The general function has the plane's width and height in slots 5
      // and 6 and the mask in slot 7.
      const bool whole = c.splits[k] == c.whole;
      EXPECT_EQ(d.function, whole ? "image_to_channels" : "image_to_one_channel");
      EXPECT_EQ(d.value<int>(whole ? 5 : 7), c.splits[k]) << "the channels split " << k << " writes";
      for (int i = 0; i < 4; ++i) {
        // Slots of channels this dispatch does not write are left unchecked.
        if (!(c.splits[k] & (1 << i))) continue;
        const auto [w, h] = c.sizes[i];
        EXPECT_EQ(d.grid, (CommandEncoder::Size{w, h, 1})) << "split " << k << " channel " << i;
        EXPECT_TRUE(d.binds(1 + i, channels->at(i))) << "split " << k << " channel " << i;
        if (whole) continue;
        EXPECT_EQ(d.value<int>(5), int(w));
        EXPECT_EQ(d.value<int>(6), int(h));
      }
    }

    // The channels of the frame's size merge first, the reduced ones after, read bilinearly.
    recorder.clear();
    ChannelsOutput merge(queue(), destination, channels, identity_transform(), true, kernel_library());
    merge.process();
    // With any plane reduced, the merge needs a second dispatch for the channels the first one
    // leaves out.
    const bool reduced = c.whole != 0b1111;
    ASSERT_EQ(recorder.dispatches().size(), reduced ? 2u : 1u);
    const auto& whole = recorder.dispatches()[0];
    EXPECT_EQ(whole.function, "channels_to_image");
    EXPECT_EQ(whole.grid, (CommandEncoder::Size{1920, 1080, 1}));
    EXPECT_TRUE(whole.binds(0, destination));
    EXPECT_EQ(whole.value<int>(5), c.whole);
    for (int i = 0; i < 4; ++i)
      if (c.whole & (1 << i)) {
        EXPECT_TRUE(whole.binds(1 + i, channels->at(i))) << i;
      }
    if (!reduced) continue;
    const auto& rest = recorder.dispatches()[1];
    EXPECT_EQ(rest.function, "one_channel_to_image");
    EXPECT_EQ(rest.grid, (CommandEncoder::Size{1920, 1080, 1}));
    // The destination is bound in both slots 0 and 1, so the second pass has the components that
    // the first one wrote at hand.
    EXPECT_TRUE(rest.binds(0, destination) && rest.binds(1, destination));
    // The complement of the first mask: 0b1110 leaves 0b0001, so the two merge passes together
    // cover each channel once.
    EXPECT_EQ(rest.value<int>(8), 0b1111 & ~c.whole);
    for (int i = 0; i < 4; ++i)
      if (!(c.whole & (1 << i))) {
        EXPECT_TRUE(rest.binds(2 + i, channels->at(i))) << i;
      }
    // Slot 6 holds the four plane widths in channel order, (480, 1920, 1920, 1920) for red at a
    // quarter.
    EXPECT_EQ(rest.bytes(6), testing::bytes_of(math::int4{int(c.sizes[0].first), int(c.sizes[1].first),
                                                           int(c.sizes[2].first), int(c.sizes[3].first)}));
  }
}

// Follows one transform through three dispatch paths: the straight-line split, the general split
// of a reduced plane and the masked merge. Distinct values per component make a swapped channel
// show up.
TEST(ChannelsHost, TransformArgumentsAndTheMaskStandIn) {
  ChannelsDesc::Transform t;
  t.alpha = math::float4{12.75f, 6.35f, 4.0f, 0.0f};
  t.beta = math::float4{1.0f, 2.0f, 3.0f, 4.0f};
  t.active = math::uint4{1u, 1u, 0u, 1u};
  t.direction = 0;
  // Disables the transform on the split side alone; the merge below still binds the active
  // switches.
  t.input_enabled = false;
  const auto source = make_texture(4, 2);
  DispatchRecorder recorder;
  ChannelsInput split(queue(), source, t, {}, true, kernel_library());
  split.process();
  ASSERT_EQ(recorder.dispatches().size(), 1u);
  {
    const auto& d = recorder.dispatches()[0];
    EXPECT_EQ(d.function, "image_to_channels");
    EXPECT_TRUE(d.binds(0, source));
    EXPECT_EQ(d.bytes(6), testing::bytes_of(t.alpha));
    EXPECT_EQ(d.bytes(7), testing::bytes_of(t.beta));
    EXPECT_EQ(d.bytes(8), testing::bytes_of(math::uint4{0u, 0u, 0u, 0u}))
        << "input disabled binds 0 whatever `active` holds";
    EXPECT_EQ(d.value<int>(9), 0);
    // The logarithms arrive precomputed: 12.75 gives about 2.621, and an alpha of 0 gives 0.
    EXPECT_EQ(d.bytes(11), testing::bytes_of(math::float4{std::log1p(12.75f), std::log1p(6.35f), std::log1p(4.0f),
                                                          0.0f}))
        << "the curve's scales, log1p(alpha)";
  }

  // A reduced plane takes the general split, which binds the mask flag and, with no mask, the
  // 1 x 1 texture of ones.
  recorder.clear();
  ChannelsInput reduced(queue(), source, t, Scales{{{0.5f, 0.5f}, {}, {}, {}}}, true, kernel_library());
  reduced.process();
  // Red alone is reduced, so its general split comes first and the other three channels follow in
  // one straight-line dispatch.
  ASSERT_EQ(recorder.dispatches().size(), 2u);
  const auto& general = recorder.dispatches()[0];
  EXPECT_EQ(general.function, "image_to_one_channel");
  EXPECT_EQ(general.value<uint8_t>(13), 0u);
  const auto& ones = general.at(14).texture;
  ASSERT_TRUE(ones);
  EXPECT_EQ(ones->get_width(), 1u);
  EXPECT_EQ(testing::read(ones), (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(recorder.dispatches()[1].function, "image_to_channels");

  // The merge binds its switches when output is enabled, only for the channels it writes, and a
  // real mask as such (which takes the general merge even at full size).
  recorder.clear();
  t.mask = make_texture(2, 2);
  // The mask was set after the first split was built, so it reaches this merge only. The planes
  // are full size, which leaves the mask as the reason for the general function.
  ChannelsOutput merge(queue(), make_texture(4, 2), split.get_channels(), t.inverted(), true, kernel_library());
  merge.process();
  ASSERT_EQ(recorder.dispatches().size(), 1u);
  const auto& d = recorder.dispatches()[0];
  EXPECT_EQ(d.function, "one_channel_to_image");
  EXPECT_EQ(d.bytes(11), testing::bytes_of(math::uint4{1u, 1u, 0u, 1u}));
  EXPECT_EQ(d.value<int>(12), 1) << "the merge undoes direction 0 with 1";
  EXPECT_EQ(d.value<uint8_t>(14), 1u);
  EXPECT_TRUE(d.binds(15, t.mask));
}

// Compares shared pointers, so equality means that the very same channel set was kept. Holding
// `first` and `second` keeps the old sets alive, so a new set cannot turn up at an old address and
// pass for the same one.
TEST(ChannelsHost, ChannelSetIsKeptWhileSizeAndScalesStay) {
  const auto source = make_texture(8, 4);
  DispatchRecorder recorder;
  ChannelsInput split(queue(), source, identity_transform(), {}, true, kernel_library());
  split.process();
  const auto first = split.get_channels();

  // A different texture of equal size and a repeated default scale must not cause a new set.
  split.set_source(make_texture(8, 4));
  split.set_scale({});
  split.process();
  EXPECT_EQ(split.get_channels(), first);

  // A change of width alone is enough to replace the set.
  split.set_source(make_texture(6, 4));
  split.process();
  EXPECT_NE(split.get_channels(), first);
  EXPECT_EQ(split.get_channels()->get_width(0), 6u);

  const auto second = split.get_channels();
  split.set_scale(Scales{{{0.5f, 0.5f}, {}, {}, {}}});
  split.process();
  EXPECT_NE(split.get_channels(), second);

  // A split never has a destination; a merge never has a source.
  split.set_destination(source);
  EXPECT_FALSE(split.get_destination());
  ChannelsOutput merge(queue(), source, split.get_channels(), {}, true, kernel_library());
  merge.set_source(source);
  EXPECT_FALSE(merge.get_source());
}

// Covers channel indices just outside 0..3, a merge lacking its destination and the hash of a
// description.
TEST(ChannelsHost, ErrorsAndHash) {
  const auto holder = ChannelsHolder::Make(queue(), 4, 2);
  EXPECT_EQ(holder->size(), 4u);
  EXPECT_THROW(holder->at(4), std::out_of_range);
  EXPECT_THROW(holder->get_width(4), std::out_of_range);
  EXPECT_THROW(holder->get_scale(-1), std::out_of_range);

  // A merge with a channel set but no destination cannot pick a grid.
  ChannelsOutput merge(queue(), nullptr, holder, {}, true, kernel_library());
  EXPECT_THROW(merge.process(), std::runtime_error);
  // Without a channel set nothing is dispatched, destination or not.
  DispatchRecorder recorder;
  // Lacks the destination too, yet must not throw: a missing channel set ends the work before the
  // destination matters.
  ChannelsOutput idle(queue(), nullptr, nullptr, {}, true, kernel_library());
  idle.process();
  EXPECT_TRUE(recorder.dispatches().empty());

  ChannelsDesc desc{1920, 1080, {}};
  // A scale counts as its percentage across times 100 plus its percentage down, so (1, 1) gives
  // 10100 and (0.5, 0.25) gives 5025. Each is weighted by its channel's bit: four equal scales
  // make 15, and changing the last one splits that into 7 and 8.
  EXPECT_EQ(desc.get_hash(), 1920ull * 1000000000ull + 1080ull * 10000000ull + 10100ull * 15ull);
  desc.scale[3] = {0.5f, 0.25f};
  EXPECT_EQ(desc.get_hash(), 1920ull * 1000000000ull + 1080ull * 10000000ull + 10100ull * 7ull + 5025ull * 8ull);
}

// ---- on the device ----

ChannelsDesc::Transform log_transform(math::float4 alpha, math::float4 beta, math::uint4 active) {
  ChannelsDesc::Transform t;
  t.alpha = alpha;
  t.beta = beta;
  t.active = active;
  t.direction = VLBR_ChannelForward;
  return t;
}

// Splits a 2 x 2 image and merges it with the inverted transform, once with each pair of kernels,
// and expects the input back.
TEST(ChannelsKernel, SplitThenMergeRoundTripsEveryTransform) {
  struct Case {
    const char* name;
    ChannelsDesc::Transform transform;
  };
  ChannelsDesc::Transform none;  // the blur-only path's transform: direction 2, nothing active
  none.beta = math::float4{1, 1, 1, 1};
  ChannelsDesc::Transform expand = log_transform({12.75f, 12.75f, 12.75f, 0}, {1, 1, 1, 0}, {1, 1, 1, 0});
  expand.direction = VLBR_ChannelInverse;  // a split may also expand; the merge then compresses
  // The alpha of 1e-9 lies below the 1e-6 threshold, so that channel is simply divided by its beta
  // of 4. Zeros in the last argument cover channels that must pass through unchanged.
  const Case cases[] = {
      {"none", none},
      {"chromatic aberration", log_transform({12.75f, 12.75f, 12.75f, 0}, {1, 1, 1, 0}, {1, 1, 1, 0})},
      {"halation first", log_transform({6.35f, 4.35f, 4.0f, 0}, {1, 1, 1, 0}, {1, 1, 1, 0})},
      {"halation second", log_transform({3.35f, 2.35f, 1.0f, 0}, {1, 1, 1, 0}, {1, 1, 0, 0})},
      {"beta 4, tiny alpha", log_transform({1e-9f, 0.5f, 100.0f, 2.0f}, {4, 4, 4, 4}, {1, 1, 1, 1})},
      {"expand then compress", expand},
  };
  // Values from 0 through HDR highlights to the float limit, both signs.
  const std::vector<float> values = {0.0f, 0.001f, 0.18f, 1.0f, 4.0f, 1e3f, 1e6f, 1e30f,
                                     -0.5f, -40.0f, 3e38f, -3e38f, 2.5f, 0.7f, 1e-20f, 17.0f};
  // Shared by the cases, since each merge writes all four channels anew.
  const auto destination = make_texture(2, 2);
  // A mask of ones changes no value but takes the general split and merge in place of the
  // straight-line ones: both must round-trip alike.
  const auto ones = make_texture(2, 2, 1, std::vector<float>(16, 1.0f));
  for (const auto& [name, plain] : cases) {
    for (const bool masked : {false, true}) {
      SCOPED_TRACE(std::string(name) + (masked ? ", masked" : ""));
      ChannelsDesc::Transform transform = plain;
      if (masked) transform.mask = ones;
      // An expanding split overflows on values past its range; give it the in-range ones only.
      std::vector<float> input = values;
      // Expansion grows exponentially: with alpha 12.75 an input of 4 already becomes about 2803.
      if (transform.direction == VLBR_ChannelInverse)
        for (float& v : input) v = std::clamp(v, -4.0f, 4.0f);
      const auto src = make_texture(2, 2, 1, input);
      ChannelsInput split(queue(), src, transform, {}, true, kernel_library());
      split.process();
      // Blue holds 3e38, and 12.75 times that exceeds the float range, so this catches a curve
      // that forms the product directly.
      for (int i = 0; i < 4; ++i)
        for (float v : read_plane(split.get_channels()->at(i))) EXPECT_TRUE(std::isfinite(v)) << "channel " << i;
      ChannelsOutput merge(queue(), destination, split.get_channels(), transform.inverted(), true, kernel_library());
      merge.process();
      const auto out = testing::read(destination);
      ASSERT_EQ(out.size(), input.size());
      // The tolerance is relative, 0.02 for an input of 1000, with a tiny absolute part so that an
      // input of 0 has some room.
      for (size_t k = 0; k < input.size(); ++k)
        EXPECT_NEAR(out[k], input[k], std::fabs(input[k]) * 2e-5f + 1e-30f) << "value " << k;
    }
  }
}

// With alpha 12.75 and beta 1, an input of 100 compresses to about 2.73 and 1e30 to about 27.3,
// just under the limits tested.
TEST(ChannelsKernel, CompressionKeepsHighlightsSmall) {
  const auto t = log_transform({12.75f, 12.75f, 12.75f, 0}, {1, 1, 1, 0}, {1, 1, 1, 0});
  const auto source = make_texture(4, 1, 1, {0, 0, 0, 0, 1, 1, 1, 1, 100, 100, 100, 100, 1e30f, 1e30f, 1e30f, 1e30f});
  ChannelsInput split(queue(), source, t, {}, true, kernel_library());
  split.process();
  const auto red = read_plane(split.get_channels()->at(0));
  EXPECT_FLOAT_EQ(red[0], 0.0f);
  EXPECT_NEAR(red[1], 1.0f, 1e-6f) << "beta maps to 1";
  EXPECT_LT(red[2], 3.0f);
  EXPECT_LT(red[3], 30.0f);
  EXPECT_EQ(read_plane(split.get_channels()->at(3))[3], 1e30f) << "inactive alpha is left alone";
}

TEST(ChannelsKernel, HalvingAveragesEachTwoByTwoBlockAndTheMergeReadsBilinearly) {
  // Red: 4 x 2 texels 0..7; the half-size plane holds the means of the two 2 x 2 blocks.
  std::vector<float> texels(4 * 2 * 4, 0.5f);
  // Texels are interleaved RGBA, so every fourth float is red; the other components stay at 0.5.
  for (int i = 0; i < 8; ++i) texels[i * 4] = float(i);
  const auto source = make_texture(4, 2, 1, texels);
  ChannelsInput split(queue(), source, identity_transform(), Scales{{{0.5f, 0.5f}, {}, {}, {}}}, true,
                      kernel_library());
  split.process();
  EXPECT_EQ(read_plane(split.get_channels()->at(0)), (std::vector<float>{(0 + 1 + 4 + 5) / 4.0f, (2 + 3 + 6 + 7) / 4.0f}));

  const auto destination = make_texture(4, 2);
  ChannelsOutput merge(queue(), destination, split.get_channels(), identity_transform(), true, kernel_library());
  merge.process();
  const auto out = testing::read(destination);
  // Centre-aligned: texels 0 and 3 sit on the plane's clamped edges, 1 and 2 a quarter in.
  const float a = 2.5f, b = 4.5f;
  // Texel x reads the plane at (x + 0.5) / 2 - 0.5, which is -0.25, 0.25, 0.75 and 1.25. Clamped
  // to 0..1, these give 2.5, 3, 4 and 4.5.
  const float expected[4] = {a, a + (b - a) * 0.25f, a + (b - a) * 0.75f, b};
  for (int x = 0; x < 4; ++x) {
    EXPECT_FLOAT_EQ(out[x * 4], expected[x]) << x;
    EXPECT_FLOAT_EQ(out[x * 4 + 1], 0.5f) << "other components come through";
  }
}

}  // namespace
}  // namespace velumbra
