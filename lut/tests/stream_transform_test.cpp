// The stream transform: the cache's keys and sharing, what each space binds, and what the kernel
// does to a frame on the device.

#include "lut/stream_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "core/string_hash.h"
#include "gpu/device.h"
#include "gpu/testing/dispatch_recorder.h"
#include "lut/stream_space_cache.h"
#include "lut/tests/lut_test_support.h"
#include "lut/vel2020.h"

namespace velumbra {
namespace {

using testing::DispatchRecorder;
using testing::kernel_library;
using testing::make_texture;
using testing::queue;
using testing::read;
using testing::Rgb;

constexpr auto kForward = VLBR_TransformDirectionForward;
constexpr auto kInverse = VLBR_TransformDirectionInverse;

// The named entries of the input list: identity transform, no LUT blocks.
_VLBR_StreamSpace_ named_space(const char* id, bool space_flag = true) {
  // A default record has all-zero matrices, so both are set to identity here. Tests that switch
  // the function on then start from a transform that leaves colour alone.
  _VLBR_StreamSpace_ space;
  space.id = id;
  space.space_flag = space_flag;
  space.function_is_identity = true;
  space.first_matrix.eye();
  space.second_matrix.eye();
  return space;
}

_VLBR_StreamSpace_ rec709() { return named_space("rec_709_g22"); }

_VLBR_StreamSpace_ aces_cct() {
  _VLBR_StreamSpace_ space = named_space("aces_cct_ap1", false);
  // Each direction gets its own 65-point grid, so mixing up the directions changes the result.
  space.forward_lut = ocio::VEL2020::forward::lut::params();
  space.inverse_lut = ocio::VEL2020::inverse::lut::params();
  return space;
}

// A space whose forward LUT is `grid` (n points per axis); the id keeps its cache entry apart.
_VLBR_StreamSpace_ lut_space(const char* id, const std::vector<float>& grid, size_t n) {
  // The record keeps a bare pointer into grid, so the vector must outlive the record, which is why
  // callers hold their grids in static storage. Only the forward block is set.
  _VLBR_StreamSpace_ space = named_space(id);
  space.forward_lut = {true, uint32_t(n), 4, grid.data()};
  return space;
}

StreamTransform transform(const _VLBR_StreamSpace_& space, VLBR_TransformDirection direction,
                          const std::shared_ptr<TextureHolder>& source,
                          const std::shared_ptr<TextureHolder>& destination, float impact = 1.0f) {
  return StreamTransform(queue(), source, destination, space, direction, impact, true, kernel_library());
}

std::vector<float> run(const _VLBR_StreamSpace_& space, VLBR_TransformDirection direction,
                       const std::vector<float>& texels, float impact = 1.0f) {
  // Four floats make one texel, and the frame is a single row of them. The length of texels must
  // therefore be a multiple of four.
  const size_t width = texels.size() / 4;
  const auto source = make_texture(width, 1, 1, texels), destination = make_texture(width);
  transform(space, direction, source, destination, impact).process();
  return read(destination);
}

TEST(StreamSpaceCache, KeysFollowTheSpaceFieldsAndPinUndefinedFloats) {
  // The queue enters the key as a plain number, its address, so 0x7000 gives a fixed expected sum
  // without a device.
  const auto queue_at = reinterpret_cast<CommandQueue>(uintptr_t{0x7000});
  const uint64_t rec709_base = 0x7000 + string_hash("rec_709_g22") + 1'000'000u;
  struct Case {
    const char* name;
    void (*edit)(_VLBR_StreamSpace_&);
    VLBR_TransformDirection direction;
    uint64_t expected;
  };
  // Curve values count in hundredths with the rest cut off: 0.257 gives 25 and 2.2 gives 220,
  // which together add 245 * 10,000 = 2,450,000. Converting a negative, NaN or huge float straight
  // to an unsigned integer is undefined in C++, so the key pins these to 0 or to the maximum. The
  // sums wrap modulo 2^64, so the maximum times 10,000 amounts to minus 10,000, the same as type
  // -1.
  const Case cases[] = {
      {"the Rec.709 entry", [](_VLBR_StreamSpace_&) {}, kForward, rec709_base},
      {"direction 1", [](_VLBR_StreamSpace_&) {}, kInverse, rec709_base + 100},
      {"type and curve switches",
       [](_VLBR_StreamSpace_& s) {
         // Type 30 adds 30 * 10,000 = 300,000. The two switches add 100,000,000 and 1,000,000,000,
         // and as they are set together this case does not tell which adds which.
         s.type = 30;
         s.curve_parameters.enabled = s.gamma.enabled = true;
       },
       kForward, rec709_base + 100'000'000u + 1'000'000'000u + 30 * 10'000u},
      {"curve floats truncate", [](_VLBR_StreamSpace_& s) { s.curve_parameters.values[0] = 0.257f; s.gamma.values[0] = 2.2f; },
       kForward, rec709_base + (25 + 220) * 10'000u},
      {"negative curve floats are 0",
       [](_VLBR_StreamSpace_& s) { s.curve_parameters.values[0] = -3.0f; s.gamma.values[0] = -0.5f; }, kForward,
       rec709_base},
      {"NaN curve floats are 0",
       [](_VLBR_StreamSpace_& s) { s.curve_parameters.values[0] = s.gamma.values[0] = std::numeric_limits<float>::quiet_NaN(); },
       kForward, rec709_base},
      {"a float too large is the maximum", [](_VLBR_StreamSpace_& s) { s.gamma.values[0] = 1e30f; }, kForward,
       rec709_base + std::numeric_limits<uint64_t>::max() * 10'000u},
      {"a negative type is sign-extended", [](_VLBR_StreamSpace_& s) { s.type = -1; }, kForward,
       rec709_base - 10'000u},
      {"matrices, LUT blocks and name take no part",
       [](_VLBR_StreamSpace_& s) {
         // None of these fields changes the key, so two spaces with the same id but different
         // grids meet in one cache entry. Spaces that differ only in their LUT need different ids.
         s.first_matrix.zeros();
         s.forward_lut = ocio::VEL2020::forward::lut::params();
         s.name = "Other";
         s.gamma.values[1] = 7.0f;
       },
       kForward, rec709_base},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case edits a new record, so the edits do not add up from case to case.
    _VLBR_StreamSpace_ space = rec709();
    c.edit(space);
    EXPECT_EQ(stream_space_cache::get_hash(queue_at, space, c.direction), c.expected);
  }
}

TEST(StreamSpaceCache, OneLutPerQueueSpaceAndDirection) {
  stream_space_cache cache;
  const auto lut = cache.get_lut(queue(), aces_cct(), kInverse);
  ASSERT_TRUE(lut && lut->get_texture());
  EXPECT_EQ(lut->get_lut_size(), 65u);
  EXPECT_EQ(cache.get_lut(queue(), aces_cct(), kInverse), lut);
  EXPECT_NE(cache.get_lut(queue(), aces_cct(), kForward), lut);
  EXPECT_NE(cache.get_lut(queue(), rec709(), kInverse), lut);
  // A space with no LUT blocks still gets a LUT, one of 4 points per axis, so there is a texture
  // to bind when the lookup is switched off.
  EXPECT_EQ(cache.get_lut(queue(), rec709(), kInverse)->get_lut_size(), 4u);

  // The lease is kept in a variable so that the second queue stays leased while the cache works
  // with it.
  auto second = gpu_device_cache().lease_default_command_queue();
  ASSERT_TRUE(second);
  const auto other = cache.get_lut(second.get(), aces_cct(), kInverse);
  ASSERT_TRUE(other);
  EXPECT_NE(other, lut);
  // The second queue gets a LUT object of its own, although its texture has the same description.
  EXPECT_EQ(other->get_texture()->get_desc(), lut->get_texture()->get_desc());

  cache.invalidate();
  // The test still holds the old LUT, so its address cannot be reused and a different pointer does
  // mean a new LUT.
  EXPECT_NE(cache.get_lut(queue(), aces_cct(), kInverse), lut);
}

TEST(StreamSpaceCache, ALutThatCannotBeMadeThrowsAndIsNotCached) {
  stream_space_cache cache;
  _VLBR_StreamSpace_ space = named_space("broken_space");
  // The block claims 65 points but has no data, so the request throws instead of yielding a LUT.
  space.forward_lut = {true, 65, 4, nullptr};
  EXPECT_THROW(cache.get_lut(queue(), space, kForward), std::invalid_argument);
  static const std::vector<float> tiny(4 * 4, 0.5f);
  // The data suffices for one point, so it is the size of 1 that is refused here.
  space.forward_lut = {true, 1, 4, tiny.data()};
  EXPECT_THROW(cache.get_lut(queue(), space, kForward), std::invalid_argument);
  // The key ignores LUT blocks, so this request has the same key as the two that threw. If a
  // failure had left an entry behind, it would turn up here.
  space.forward_lut = ocio::VEL2020::forward::lut::params();
  EXPECT_EQ(cache.get_lut(queue(), space, kForward)->get_lut_size(), 65u);
}

// What each space binds: the cached LUT of its direction at 2, the packed record at 3, then the
// direction, whether the LUT applies, whether the function applies, and the impact.
TEST(StreamTransform, BindsTheSpaceLutRecordAndSwitches) {
  _VLBR_StreamSpace_ default_space = rec709();  // State's input space: the identity LUT part
  // This space has the same id as plain Rec.709 and so the same cache key, and both expect a
  // 4-point LUT. They differ in the LUT switch, which is on here because the identity part has its
  // blocks enabled.
  default_space.set_lut_part(stream_space_transform_lut_identity());
  struct Case {
    const char* name;
    _VLBR_StreamSpace_ space;
    VLBR_TransformDirection direction;
    size_t lut_size;
    bool lut_enabled;
  };
  const Case cases[] = {
      {"Rec.709, inverse", rec709(), kInverse, 4, false},
      {"Rec.709, forward", rec709(), kForward, 4, false},
      {"the default State space, inverse", default_space, kInverse, 4, true},
      {"the default State space, forward", default_space, kForward, 4, true},
      {"ACEScct, inverse", aces_cct(), kInverse, 65, true},
      {"ACEScct, forward", aces_cct(), kForward, 65, true},
  };
  const auto source = make_texture(3, 2), destination = make_texture(3, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recorder must exist before process runs in order to catch the dispatch. Making a new one
    // per case keeps earlier dispatches out.
    DispatchRecorder recorder;
    transform(c.space, c.direction, source, destination, 0.75f).process();
    const auto& d = recorder.only();
    EXPECT_EQ(d.function, "kernel_stream_transform");
    EXPECT_TRUE(d.binds(0, source));
    EXPECT_TRUE(d.binds(1, destination));
    // Asking the shared cache again must return the LUT that was just bound. A transform that
    // built its own would bind a different texture.
    const auto lut = stream_space_cache::instance().get_lut(queue(), c.space, c.direction);
    EXPECT_TRUE(d.binds(2, lut->get_texture()));
    EXPECT_EQ(lut->get_texture()->get_desc(), TextureDesc::rgba32float(c.lut_size, c.lut_size, c.lut_size));
    // Whole records can be compared byte by byte because packing sets the padding to zero.
    EXPECT_EQ(d.bytes(3), testing::bytes_of(pack_stream_space(c.space)));
    EXPECT_EQ(d.value<int>(4), int(c.direction));
    EXPECT_EQ(d.value<bool>(5), c.lut_enabled);
    EXPECT_FALSE(d.value<bool>(6));
    EXPECT_EQ(d.value<float>(7), 0.75f);
    // One work item is dispatched per destination texel, 3 x 2 x 1 here.
    EXPECT_EQ(d.grid, (CommandEncoder::Size{3, 2, 1}));
  }

  // The LUT of each direction is that direction's block, uploaded as it stands.
  const auto inverse = read(stream_space_cache::instance().get_lut(queue(), aces_cct(), kInverse)->get_texture());
  const float* data = ocio::VEL2020::inverse::lut::params().data;
  // The grid has 65 * 65 * 65 = 274,625 points and so 1,098,500 floats, compared with no
  // tolerance.
  EXPECT_TRUE(testing::texels_near(inverse, std::vector<float>(data, data + 65 * 65 * 65 * 4), 0.0f));

  _VLBR_StreamSpace_ functional = rec709();
  // Clearing the identity mark is enough to turn on the function switch at index 6, even though
  // the matrices are still identity.
  functional.function_is_identity = false;
  DispatchRecorder recorder;
  transform(functional, kForward, source, destination).process();
  EXPECT_TRUE(recorder.only().value<bool>(6));
}

// Values a frame can hold: below 0, HDR highlights, and alpha of every kind.
std::vector<float> wide_values() {
  const float values[] = {-2.0f, -0.5f, -0.0f, 0.0f, 0.125f, 0.5f, 0.999f, 1.0f, 1.5f, 37.0f, 1e3f, 1e6f};
  std::vector<float> texels;
  for (size_t i = 0; i < std::size(values); ++i) {
    const float v = values[i];
    // The offsets 3, 7 and 5 wrap around the list, so every channel meets every value once, each
    // time next to different neighbours. The first texel is (-2, 0, 1) with alpha 0.5.
    texels.insert(texels.end(), {v, values[(i + 3) % std::size(values)], values[(i + 7) % std::size(values)],
                                 values[(i + 5) % std::size(values)]});
  }
  return texels;
}

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  // Comparing bytes tells -0.0 from 0.0, which == would not. The sizes are compared first so that
  // memcmp does not read past the shorter vector.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(StreamTransformDevice, IdentityCasesPassTheFrameBitForBit) {
  _VLBR_StreamSpace_ default_space = rec709();
  default_space.set_lut_part(stream_space_transform_lut_identity());
  _VLBR_StreamSpace_ marked_identity = aces_cct();  // a real LUT, marked as standing for none
  // The blocks stay enabled and hold a real grid, so the frame can only come through unchanged if
  // this flag outranks them.
  marked_identity.lut_is_identity = true;
  const auto texels = wide_values();
  for (const auto& [name, space] : {std::pair{"LUT switched off", rec709()}, std::pair{"identity part", default_space},
                                    std::pair{"marked identity", marked_identity}}) {
    for (auto direction : {kForward, kInverse}) {
      SCOPED_TRACE(std::string(name) + ", direction " + std::to_string(direction));
      // The frame has values below 0 and up to 1e6, so this also shows that no clamping takes
      // place when the LUT is bypassed.
      EXPECT_TRUE(same_bits(run(space, direction, texels), texels));
    }
  }
}

// Expected texels: `f` of each source colour (clamped to [0, 1]) blended by impact; source alpha.
std::vector<float> expected(const std::vector<float>& texels, const testing::ColourFunction& f, float impact) {
  std::vector<float> out = texels;
  for (size_t i = 0; i < texels.size(); i += 4) {
    const Rgb c = {std::clamp(texels[i], 0.0f, 1.0f), std::clamp(texels[i + 1], 0.0f, 1.0f),
                   std::clamp(texels[i + 2], 0.0f, 1.0f)};
    const Rgb v = f(c);
    // Only the LUT's input is clamped, while the blend uses the source as it is. With an identity
    // function a source of 1.5 gives 1.0 at impact 1 and 1.25 at impact 0.5. Alpha is left as
    // copied from the source.
    for (int k = 0; k < 3; ++k) out[i + k] = texels[i + k] * (1 - impact) + v[k] * impact;
  }
  return out;
}

TEST(StreamTransformDevice, AppliesTheLutToClampedColourAndKeepsAlpha) {
  // This grid holds the identity but is not marked as such, so the lookup really runs and
  // out-of-range colours come back clamped, unlike in the bypass cases above.
  static const std::vector<float> identity33 = testing::grid(33, testing::identity);
  const auto texels = wide_values();
  EXPECT_TRUE(testing::texels_near(run(lut_space("identity_33", identity33, 33), kForward, texels),
                                   expected(texels, testing::identity, 1.0f), 1e-6f));

  // Rotating the channels is linear, so interpolation in a 5-point grid reproduces it between the
  // points too. It also reveals mixed-up axes or channels.
  const testing::ColourFunction swap = [](const Rgb& c) { return Rgb{c[2], c[0], c[1]}; };
  static const std::vector<float> swap_grid = testing::grid(5, swap);
  std::vector<float> colours;
  // All colours lie within [0, 1], so clamping changes nothing here. Step 5 gives (1/3, 2/3, 1/3)
  // with alpha 1/6, which the swap turns into (1/3, 1/3, 2/3).
  for (int i = 0; i < 16; ++i) colours.insert(colours.end(), {i / 15.0f, (15 - i) / 15.0f, (i % 4) / 3.0f, i / 30.0f});
  for (float impact : {0.0f, 0.5f, 1.0f}) {
    SCOPED_TRACE(impact);
    const auto out = run(lut_space("channel_swap", swap_grid, 5), kForward, colours, impact);
    EXPECT_TRUE(testing::texels_near(out, expected(colours, swap, impact), 1e-5f));
    // At impact 0 the frame must come back with the same bits, a stricter demand than the
    // tolerance above.
    if (impact == 0.0f) {
      EXPECT_TRUE(same_bits(out, colours));
    }
  }
}

// Each destination texel reads the source texel at its own place, clamped to the source's edge:
// a source of another size is read at its own row and slice lengths, not at the destination's index.
TEST(StreamTransformDevice, ASourceOfAnotherSizeIsReadAtEachTexelsOwnPlace) {
  const testing::ColourFunction swap = [](const Rgb& c) { return Rgb{c[2], c[0], c[1]}; };
  // The test before uses the id "channel_swap" with the same grid. As the cache key ignores the
  // data, either test may be served the other's LUT, so the two grids must stay equal or get
  // different ids.
  static const std::vector<float> swap_grid = testing::grid(5, swap);
  struct Case {
    const char* name;
    _VLBR_StreamSpace_ space;
    testing::ColourFunction f;
  };
  const Case cases[] = {{"identity space", rec709(), testing::identity},
                        {"channel swap LUT", lut_space("channel_swap", swap_grid, 5), swap}};
  struct Size {
    int width, height, depth;
    std::string text() const { return std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth); }
  };
  // The pairs cover a larger and a smaller destination, one with the same width but more rows, and
  // one with a second slice. An index computed from the destination's lengths would go wrong in
  // the first two.
  const std::pair<Size, Size> sizes[] = {{{3, 2, 1}, {5, 3, 1}}, {{5, 3, 1}, {3, 2, 1}}, {{4, 2, 1}, {4, 3, 1}},
                                         {{2, 2, 1}, {2, 2, 2}}};
  for (const Case& c : cases) {
    for (const auto& [from, to] : sizes) {
      SCOPED_TRACE(std::string(c.name) + ", " + from.text() + " into " + to.text());
      std::vector<float> texels;
      // Each texel encodes its own position in its colour, so a wrong read shows which place it
      // came from. The values stay within [0, 1] and are not clamped.
      for (int z = 0; z < from.depth; ++z)
        for (int y = 0; y < from.height; ++y)
          for (int x = 0; x < from.width; ++x) texels.insert(texels.end(), {x / 8.0f, y / 4.0f, z / 2.0f, 0.25f});
      const auto source = make_texture(from.width, from.height, from.depth, texels);
      const auto destination = make_texture(to.width, to.height, to.depth);
      transform(c.space, kForward, source, destination).process();
      std::vector<float> under;  // the source texel under each destination texel
      for (int z = 0; z < to.depth; ++z) {
        for (int y = 0; y < to.height; ++y) {
          for (int x = 0; x < to.width; ++x) {
            // Past the source's edge the last texel repeats. For 3 x 2 into 5 x 3, destination (4,
            // 2) reads source (2, 1).
            const size_t x0 = std::min(x, from.width - 1), y0 = std::min(y, from.height - 1),
                         z0 = std::min(z, from.depth - 1);
            // The stride comes from the source's width and height. Source (2, 1) in a 3-wide frame
            // is texel 2 + 3 * 1 = 5, so its floats start at 20.
            const size_t at = 4 * (x0 + from.width * (y0 + from.height * z0));
            under.insert(under.end(), texels.begin() + at, texels.begin() + at + 4);
          }
        }
      }
      EXPECT_TRUE(testing::texels_near(read(destination), expected(under, c.f, 1.0f), 1e-6f));
    }
  }
}

TEST(StreamTransformDevice, FunctionalTransformRoundTripsAndStaysFinite) {
  _VLBR_StreamSpace_ space = rec709();
  space.function_is_identity = false;
  space.gamma = {true, {2.0f, 0, 1, 0, 1, 0}};
  space.first_matrix(0, 1) = 0.25f;  // red takes a quarter of green
  // The second texel has a negative red that the matrix lifts to -0.25 + 0.25 * 1.5 = 0.125. The
  // third is so large that squaring its red would overflow a float.
  const std::vector<float> texels = {0.5f, 0.2f, 0.9f, 0.3f, -0.25f, 1.5f, 0.0f, 1.0f, 1e30f, 1e30f, -1e30f, 0.5f};
  const auto into = run(space, kForward, texels);
  // Red is 0.5 + 0.25 * 0.2 = 0.55 before the curve squares it to 0.3025. With the curve ahead of
  // the matrix the result would be 0.25 + 0.25 * 0.04 = 0.26, so this also fixes the order.
  EXPECT_NEAR(into[0], (0.5f + 0.05f) * (0.5f + 0.05f), 1e-6f);
  EXPECT_NEAR(into[4], 0.125f * 0.125f, 1e-6f);
  for (float v : into) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(into[3], 0.3f);
  // Only the first two texels, eight floats, go back through the inverse. The third was chosen to
  // test the finite limit and is not expected to be recovered.
  const auto back = run(space, kInverse, std::vector<float>(into.begin(), into.begin() + 8));
  EXPECT_TRUE(testing::texels_near(back, std::vector<float>(texels.begin(), texels.begin() + 8), 1e-5f));
}

TEST(Vel2020, GreyAxisMeetsItsFixedPointsRisesAndClips) {
  const float* forward = ocio::VEL2020::forward::lut::params().data;
  const float* inverse = ocio::VEL2020::inverse::lut::params().data;
  // A null grid ends the test here, before the lookups below read through these pointers.
  ASSERT_TRUE(forward && inverse);
  for (const auto* block : {&ocio::VEL2020::forward::lut::params(), &ocio::VEL2020::inverse::lut::params()}) {
    EXPECT_TRUE(block->enabled);
    EXPECT_EQ(block->size, 65u);
    EXPECT_EQ(block->channels, 4u);
  }
  // Grey point i is (i, i, i), at index i * (1 + 65 + 65 * 65) = 4291 * i. For i = 64 that is
  // 274,624, the last point of the grid.
  const auto grey = [](const float* grid, size_t i) { return grid + 4 * (i + 65 * (i + 65 * i)); };
  struct Row {
    size_t i;
    Rgb forward, inverse;
  };
  // Row i is the input i / 64, so 32 stands for 0.5. Each row lists all three channels because the
  // inverse is not exactly neutral there: red is 0.673381 and the others 0.673365.
  const Row rows[] = {{0, {0.093874f, 0.093874f, 0.093874f}, {0, 0, 0}},
                      {16, {0.356146f, 0.356146f, 0.356146f}, {0.104952f, 0.104952f, 0.104952f}},
                      {32, {0.448569f, 0.448569f, 0.448569f}, {0.673381f, 0.673365f, 0.673365f}},
                      {48, {0.524758f, 0.524758f, 0.524758f}, {0.993133f, 0.993133f, 0.993133f}},
                      {64, {0.784588f, 0.784588f, 0.784588f}, {1, 1, 1}}};
  for (const Row& row : rows) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(grey(forward, row.i)[c], row.forward[c], 1e-4f) << row.i << " channel " << c;
      EXPECT_NEAR(grey(inverse, row.i)[c], row.inverse[c], 1e-4f) << row.i << " channel " << c;
    }
  }
  // The forward grid rises strictly along the whole axis. The inverse stays at 0 up to point 6,
  // rises strictly, and is 1 from point 51 on, so it tells greys apart only between about 6/64 =
  // 0.094 and 51/64 = 0.797. The forward end values, 0.093874 and 0.784588, both lie inside that
  // span.
  for (size_t i = 0; i < 65; ++i) {
    for (int c = 0; c < 3; ++c) {
      if (i > 0) {
        EXPECT_GT(grey(forward, i)[c], grey(forward, i - 1)[c]) << i;
      }
      if (i <= 6) {
        EXPECT_EQ(grey(inverse, i)[c], 0.0f) << i;
      }
      if (i >= 51) {
        EXPECT_EQ(grey(inverse, i)[c], 1.0f) << i;
      }
      if (i > 6 && i < 51) {
        EXPECT_GT(grey(inverse, i)[c], grey(inverse, i - 1)[c]) << i;
      }
    }
  }
  for (size_t k = 0; k < 65 * 65 * 65; ++k) {
    // These checks are fatal so that a bad alpha stops the loop at the first point instead of
    // printing up to 274,625 failures.
    ASSERT_EQ(forward[4 * k + 3], 1.0f) << k;
    ASSERT_EQ(inverse[4 * k + 3], 1.0f) << k;
  }
}

TEST(Vel2020, InverseThenForwardReturnsTheFrame) {
  std::vector<float> texels;
  for (int i = 0; i <= 60; ++i) {
    // Every channel stays between 0.1 and 0.7, inside the part of the grey axis where the inverse
    // grid does not clip. A channel clipped to 0 or 1 could not be brought back by the forward
    // grid. At v = 0.4 the colour is about (0.4, 0.4, 0.5).
    const float v = 0.1f + 0.6f * float(i) / 60.0f;
    texels.insert(texels.end(), {v, 0.8f - v, 0.1f + std::fmod(v * 7.0f, 0.6f), 0.5f});
  }
  const auto working = run(aces_cct(), kInverse, texels);
  const auto back = run(aces_cct(), kForward, working);
  // Both passes interpolate in 65-point grids, so the frame returns only approximately and the
  // tolerance is far wider than for a single lookup.
  EXPECT_TRUE(testing::texels_near(back, texels, 0.005f));
}

}  // namespace
}  // namespace velumbra
