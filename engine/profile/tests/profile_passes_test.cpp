// The camera and film profile passes: what they bind, their pass-through without a profile, one
// cache request per render, and their compute functions on the device against CPU trilinear
// lookups of the LUTs the cache gave them.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/defaults.h"
#include "engine/look/tests/look_test_support.h"
#include "engine/profile/camera_profile_kernel.h"
#include "engine/profile/film_profile_kernel.h"
#include "engine/profile/profile_cache.h"
#include "engine/profile/tests/profile_test_support.h"
#include "gpu/testing/dispatch_recorder.h"
#include "lut/container/testing/lut_container_builder.h"
#include "lut/profile_info_protocol.h"

namespace velumbra {
namespace {

using testing::bits;
using testing::bytes_of;
using testing::DispatchRecorder;
using testing::kernel_library;
using testing::LutContainerBuilder;
using testing::LutContainerKind;
using testing::make_texture;
using testing::queue;
using testing::read;
using testing::square_lut_png;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
using Rgb = std::array<float, 3>;

// A 3D LUT read back from the device, looked up on the CPU as the kernels' LUT helper does:
// grid point i at i / (n - 1), clamped, NaN as 0, trilinear between grid points.
class CpuLut {
 public:
  // The LUT is a cube, so the width alone gives the grid size of all three axes. The texels are
  // copied once here, four floats each, and later lookups need no device.
  explicit CpuLut(const std::shared_ptr<TextureHolder>& texture)
      : n_(texture->get_width()), texels_(read(texture)) {}

  // Finds the lower grid point and the fraction beyond it on each axis, then sums the eight
  // surrounding points by weight. With 16 grid points, 0.5 lies at 7.5: lower point 7, fraction
  // 0.5.
  Rgb operator()(Rgb c) const {
    std::array<size_t, 3> lo{};
    std::array<float, 3> w{};
    for (int a = 0; a < 3; ++a) {
      // NaN has to be replaced before the clamp, which would let it through, and converting NaN to
      // an integer below is undefined. Infinities simply clamp to 0 or 1.
      const float v = std::isnan(c[a]) ? 0.0f : std::clamp(c[a], 0.0f, 1.0f);
      const float p = v * float(n_ - 1);
      // Keeps the upper neighbour inside the grid. At 1.0 with 16 points the position is 15, so
      // the lower point becomes 14 with fraction 1, and point 15 gets the full weight. Needs at
      // least two grid points, or n_ - 2 wraps.
      lo[a] = std::min(size_t(p), n_ - 2);
      w[a] = p - float(lo[a]);
    }
    Rgb out{};
    // Bit a of the corner number picks the upper neighbour on axis a: corner 5 (binary 101) is
    // upper in red and blue, lower in green. The eight weights add up to 1.
    for (int corner = 0; corner < 8; ++corner) {
      float weight = 1;
      size_t index = 0, stride = 1;
      for (int a = 0; a < 3; ++a) {
        const bool up = corner >> a & 1;
        weight *= up ? w[a] : 1 - w[a];
        index += (lo[a] + up) * stride;
        // Red runs fastest in the texels, then green, then blue, so the strides are 1, n_ and n_ *
        // n_.
        stride *= n_;
      }
      for (int ch = 0; ch < 3; ++ch) out[ch] += weight * texels_[4 * index + ch];
    }
    return out;
  }

 private:
  size_t n_;
  std::vector<float> texels_;
};

// Colours across and outside the grid, with NaN and infinities, alpha told apart per texel.
std::vector<float> lut_inputs() {
  // Twelve texels of four floats. FilmSlotsBlendByTheIsoWeight also relies on the second one being
  // an ordinary colour inside the grid, so keep its place when adding to the list.
  return {0.0f, 0.0f,  0.0f, 1.0f,  0.5f,  0.25f, 0.75f, 0.5f,  1.0f,  1.0f,  1.0f, 0.0f,  0.13f, 0.61f, 0.97f, 2.0f,
          -0.3f, 0.4f, 1.7f, 1.0f,  12.0f, -5.0f, 0.33f, -1.0f, nan,   0.2f,  0.8f, 1.0f,  0.2f,  nan,   inf,   0.3f,
          -inf, 0.05f, 0.9f, 0.25f, 0.71f, 0.29f, 0.06f, 1.0f,  0.44f, 0.44f, 0.44f, 0.5f, 0.99f, 0.01f, 0.5f,  1.0f};
}

// The passes take no key as an argument, so the fixture puts the test key into the global
// Defaults::key, with which write_container's files can be opened. States name containers by path,
// and everything written lands in the test's own log folder.
class ProfilePasses : public testing::LoggedTest {
 protected:
  void SetUp() override {
    LoggedTest::SetUp();
    testing::install_test_keys();
    // Saved before it is overwritten, so that TearDown can give later tests the key they expect.
    saved_key_ = Defaults::key;
    Defaults::key = testing::test_keys().key;
  }
  void TearDown() override {
    Defaults::key = saved_key_;
    LoggedTest::TearDown();
  }

  // The order of the payloads decides the film slots: first, second, third.
  std::string write_container(LutContainerKind kind, const std::string& name,
                              const std::vector<std::vector<uint8_t>>& payloads) const {
    LutContainerBuilder builder(kind);
    builder.attribute("nsid", name);
    for (const auto& payload : payloads) builder.payload(payload);
    const std::string path = log_dir_.file(name);
    builder.write(path, testing::test_keys().key);
    return path;
  }

  // A state whose camera (or film) reference names `path`, with a cache folder of the test's own.
  State camera_state(const std::string& path) const {
    State state;
    set_reference(state.input.camera.profile, path);
    state.input.space.type = kCameraStreamType;
    state.input.space.id = "camera";
    return state;
  }
  State film_state(const std::string& path) const {
    State state;
    set_reference(state.film.profile, path);
    return state;
  }
  // The path doubles as the profile id. CLutFile::set leaves is_exist false, so the passes in
  // these tests load by path without a database entry.
  void set_reference(State::CLutFile& reference, const std::string& path) const {
    network::ProfileInfoProtocol record;
    record.id = path;
    record.local_path = path;
    reference.set(record);
    reference.set_cache_dir(log_dir_.file("cache"));
  }

  // Reads the log file afresh on each call, so it sees what was logged since the last one.
  size_t count_logged(const std::string& part) const {
    const std::string text = logged();
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }

  std::vector<uint8_t> saved_key_;
};

TEST_F(ProfilePasses, CameraProfileBindsItsLutAndAppliesItOnTheDevice) {
  const std::string path = write_container(LutContainerKind::camera, "camera.clut", {square_lut_png(4, 60)});
  const State state = camera_state(path);
  const std::vector<float> input = lut_inputs();
  const size_t count = input.size() / 4;
  auto source = make_texture(count, 1, 1, input), destination = make_texture(count, 1);

  CameraProfileKernel pass(queue(), state, source, destination, true, kernel_library());
  // The constructor already asks the cache, so the profile can be checked before anything is
  // processed.
  ASSERT_TRUE(pass.profile() && pass.profile()->get()) << logged();
  // Started after the pass is built, so that only() sees the dispatch of process() and nothing
  // from loading. The dispatch also really runs, which the readback below depends on.
  DispatchRecorder recorder(DispatchRecorder::Mode::record_and_run);
  pass.process();
  const testing::Dispatch& d = recorder.only();
  EXPECT_EQ(d.function, "kernel_velumbra_camera_profile");
  EXPECT_EQ(d.arguments.size(), 3u);
  EXPECT_TRUE(d.binds(2, pass.profile()->get()->get_texture()));
  // Level 4 gives 4 * 4 = 16 grid points per axis.
  EXPECT_EQ(pass.profile()->get()->get_lut_size(), 16u);

  const CpuLut lut(pass.profile()->get()->get_texture());
  const std::vector<float> out = read(destination);
  for (size_t t = 0; t < count; ++t) {
    const Rgb expected = lut({input[4 * t], input[4 * t + 1], input[4 * t + 2]});
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(out[4 * t + ch], expected[ch], 1e-5f) << "texel " << t;
    // The LUT changes colour only. Comparing bits shows that alpha passes through exactly, even
    // the values 2 and -1 outside the usual range.
    EXPECT_EQ(bits(out[4 * t + 3]), bits(input[4 * t + 3])) << "alpha of texel " << t;
  }
}

// The film arguments at one ISO index and compression setting, all but the textures.
testing::Dispatch film_dispatch(const State& state, const std::shared_ptr<TextureHolder>& frame) {
  DispatchRecorder recorder(DispatchRecorder::Mode::record_and_run);
  FilmProfileKernel pass(queue(), state, frame, make_texture(4, 3), true, kernel_library());
  pass.process();
  // The recorder ends with this function, so the dispatch is returned as a copy.
  return recorder.only();
}

TEST_F(ProfilePasses, FilmProfileArguments) {
  const std::string three = write_container(LutContainerKind::film, "three.mlut",
                                            {square_lut_png(2), square_lut_png(2, 40), square_lut_png(2, -40)});
  const std::string one = write_container(LutContainerKind::film, "one.mlut", {square_lut_png(2)});
  auto frame = make_texture(4, 3);
  // The weights follow exp(-2 * iso * iso): 0 gives 1, 0.5 gives exp(-0.5) = 0.6065, and -2 gives
  // exp(-8). The sign of the index does not matter to the weight.
  const struct {
    float iso;
    float weight;
    bool compression;
  } cases[] = {
      {0.0f, 1.0f, true},
      {0.5f, 0.60653066f, false},
      {-2.0f, std::exp(-8.0f), true},
  };
  for (const std::string& path : {three, one}) {
    // Asks the shared cache with the same path, folder and default input space that the passes
    // below use, so both sides hold the same profile and its textures can be matched by identity.
    const auto profile =
        film_profile_cache::instance().get_lut(queue(), path, log_dir_.file("cache"), Defaults::key,
                                               State{}.input.space, VLBR_TransformDirectionProfile, kernel_library());
    ASSERT_TRUE(profile) << logged();
    const auto& rated = profile->get(FilmProfile::first)->get_texture();
    for (const auto& c : cases) {
      State state = film_state(path);
      state.film.iso_index = c.iso;
      state.film.compression_enabled = c.compression;
      // 40 in a range of 0 to 100 reaches the kernel as 0.4, checked at argument 9.
      state.film.compression_impact.value = 40;
      const testing::Dispatch d = film_dispatch(state, frame);
      SCOPED_TRACE(::testing::Message() << path << " at ISO " << c.iso);
      EXPECT_EQ(d.function, "kernel_velumbra_film_profile");
      EXPECT_EQ(d.arguments.size(), 10u);
      EXPECT_TRUE(d.binds(2, rated));
      // Arguments 3 and 4 need a texture even when the stock has a single LUT, so the rated one
      // stands in. The blend is then w * L + (1 - w) * L = L, whatever the ISO index.
      for (int slot : {1, 2}) {
        const auto& own = profile->get(static_cast<FilmProfile::Type>(slot));
        EXPECT_TRUE(d.binds(2 + slot, own ? own->get_texture() : rated)) << "slot " << slot;
        EXPECT_EQ(bool(own), path == three);
      }
      EXPECT_EQ(d.value<float>(5), 1.0f);  // the default impact, 100 of 0-100
      EXPECT_EQ(d.value<float>(6), c.iso);
      EXPECT_FLOAT_EQ(d.value<float>(7), c.weight);
      EXPECT_EQ(d.value<float>(7), FilmProfileKernel::rated_weight(c.iso));
      // The switch travels as one byte, hence the comparison of raw bytes.
      EXPECT_EQ(d.bytes(8), std::vector<uint8_t>{c.compression});
      EXPECT_FLOAT_EQ(d.value<float>(9), 0.4f);
    }
  }
}

// An empty path and a container that cannot be opened must look the same to the render; only the
// log tells them apart.
TEST_F(ProfilePasses, WithoutAProfileTheFrameCopiesOrStaysInPlace) {
  const std::string missing = log_dir_.file("missing.mlut");
  const std::vector<float> input = lut_inputs();
  const size_t count = input.size() / 4;
  for (const std::string& path : {std::string(), missing}) {
    for (bool camera : {true, false}) {
      SCOPED_TRACE(::testing::Message() << (camera ? "camera" : "film") << " '" << path << "'");
      const State state = camera ? camera_state(path) : film_state(path);
      auto source = make_texture(count, 1, 1, input), destination = make_texture(count, 1);
      DispatchRecorder recorder(DispatchRecorder::Mode::record_and_run);
      std::unique_ptr<Kernel> pass;
      if (camera) {
        pass = std::make_unique<CameraProfileKernel>(queue(), state, source, destination, true, kernel_library());
      } else {
        pass = std::make_unique<FilmProfileKernel>(queue(), state, source, destination, true, kernel_library());
      }
      pass->process();
      // The plain copy replaces the profile function, so the destination is still filled.
      ASSERT_EQ(recorder.names(), std::vector<std::string>{"kernel_velumbra_pass"});
      EXPECT_TRUE(recorder.only().binds(0, source));
      EXPECT_TRUE(recorder.only().binds(1, destination));
      const std::vector<float> out = read(destination);
      // The input holds NaN, which never equals itself as a float, so the copy is compared by its
      // bits.
      for (size_t i = 0; i < input.size(); ++i) EXPECT_EQ(bits(out[i]), bits(input[i])) << i;

      recorder.clear();
      // With source and destination the same texture there is nothing to copy, and no dispatch may
      // be issued.
      pass->process(source, source);
      EXPECT_TRUE(recorder.dispatches().empty());
    }
  }
  // A container that cannot be opened is logged, an empty path is not.
  EXPECT_EQ(count_logged("Camera Profile Cache error: "), 1u);
  // Exactly one entry for each kind of pass also shows that processing twice did not go back to
  // the cache.
  EXPECT_EQ(count_logged("Film Profile Cache error: "), 1u);
}

// Uses a missing container as a probe: each failed open is logged, so the number of errors equals
// the number of requests to the cache.
TEST_F(ProfilePasses, TheCacheIsAskedAgainOnlyForAnotherRequest) {
  const std::string missing = log_dir_.file("gone.mlut");
  State state = film_state(missing);
  // No textures are needed, because this test only updates the state and never processes a frame.
  FilmProfileKernel pass(queue(), state, nullptr, nullptr, true, kernel_library());
  pass.update_state(state);  // as the frame pipeline does right after building it
  state.film.iso_index = 0.5f;
  pass.update_state(state);  // a new setting, the same profile
  EXPECT_EQ(count_logged("Film Profile Cache error: "), 1u);

  // Each entry alters one part of the request. The changes pile up in the same state, so each is
  // judged against the one before it.
  const struct {
    const char* what;
    void (*change)(State&);
  } changes[] = {
      {"path",
       [](State& s) {
         network::ProfileInfoProtocol other;
         other.id = "other";
         other.local_path = "/nowhere/other.mlut";
         // Only the id and the path change; the cache folder set by film_state stays.
         s.film.profile.set(other);
       }},
      {"cache folder", [](State& s) { s.film.profile.set_cache_dir("/nowhere/cache"); }},
      {"space id", [](State& s) { s.input.space.id = "rec_2020_g22"; }},
      {"space type", [](State& s) { s.input.space.type = kCameraStreamType; }},
  };
  size_t expected = 1;
  for (const auto& c : changes) {
    c.change(state);
    pass.update_state(state);
    // Each step adds exactly one request, so the count goes from 1 to 2, 3, 4 and 5.
    EXPECT_EQ(count_logged("Film Profile Cache error: "), ++expected) << c.what;
  }
}

// The film stock on the device: three LUTs told apart by their red, blended by the ISO weight.
TEST_F(ProfilePasses, FilmSlotsBlendByTheIsoWeight) {
  const std::string path = write_container(LutContainerKind::film, "stock.mlut",
                                           {square_lut_png(4), square_lut_png(4, 50), square_lut_png(4, -50)});
  const std::vector<float> input = lut_inputs();
  const size_t count = input.size() / 4;
  // Covers both signs and 0, where the weight is 1 and the shifted LUT drops out.
  for (float iso : {-2.0f, -0.5f, -0.1f, 0.0f, 0.25f, 0.5f, 1.5f}) {
    State state = film_state(path);
    state.film.iso_index = iso;
    state.film.compression_enabled = false;
    auto source = make_texture(count, 1, 1, input), destination = make_texture(count, 1);
    FilmProfileKernel pass(queue(), state, source, destination, true, kernel_library());
    ASSERT_TRUE(pass.profile()) << logged();
    pass.process();
    const CpuLut rated(pass.profile()->get(FilmProfile::first)->get_texture());
    // The sign of the index chooses the partner of the rated LUT: negative takes the second slot,
    // positive the third.
    const CpuLut shifted(pass.profile()->get(iso < 0 ? FilmProfile::second : FilmProfile::third)->get_texture());
    const float w = FilmProfileKernel::rated_weight(iso);
    const std::vector<float> out = read(destination);
    for (size_t t = 0; t < count; ++t) {
      const Rgb c{input[4 * t], input[4 * t + 1], input[4 * t + 2]};
      const Rgb l0 = rated(c), ls = shifted(c);
      for (int ch = 0; ch < 3; ++ch) {
        // At ISO 0.5 the result is about 0.607 of the rated LUT and 0.393 of the shifted one.
        EXPECT_NEAR(out[4 * t + ch], w * l0[ch] + (1 - w) * ls[ch], 1e-5f) << "ISO " << iso << " texel " << t;
      }
      EXPECT_EQ(bits(out[4 * t + 3]), bits(input[4 * t + 3]));
    }
    if (iso != 0.0f) {
      // Guards against a check that passes because the shifted LUT was ignored. At ISO -0.1 it
      // weighs only 1 - exp(-0.02), about 0.02, so the two LUTs must differ by more than 0.05 in
      // red for this texel to pass.
      EXPECT_GT(std::fabs(out[4 * 1] - rated({input[4], input[5], input[6]})[0]), 1e-3f) << "ISO " << iso;
    }
  }
}

// The film kernel over a grey ramp through a one-LUT stock.
std::vector<float> film_greys(const State& state, const std::vector<float>& values) {
  // One texel per value, with equal red, green and blue. The result keeps four floats per texel,
  // so callers find value i at 4 * i.
  std::vector<float> texels;
  for (float v : values) texels.insert(texels.end(), {v, v, v, 0.5f});
  auto source = make_texture(values.size(), 1, 1, texels), destination = make_texture(values.size(), 1);
  FilmProfileKernel(queue(), state, source, destination, true, kernel_library()).process();
  return read(destination);
}

// Over an identity stock (linear, as an 8-bit image holds it: 1 reads as 255/256): values below the
// knee read the LUT unchanged, values above roll off below its edge instead of clipping there.
TEST_F(ProfilePasses, HighlightCompressionRollsOffBelowTheEdge) {
  const std::string path = write_container(LutContainerKind::film, "identity.mlut", {square_lut_png(4)});
  State state = film_state(path);
  const std::vector<float> below = {0.0f, 0.1f, 0.45f, 0.7f, 0.79f};
  const std::vector<float> above = {1.0f, 2.0f, 4.0f, 8.0f, 1e6f, inf};
  // The low values come first, so an index of below.size() or more means a value beyond the edge.
  std::vector<float> values = below;
  values.insert(values.end(), above.begin(), above.end());

  const auto profile = film_profile_cache::instance().get_lut(queue(), path, log_dir_.file("cache"), Defaults::key,
                                                              state.input.space, VLBR_TransformDirectionProfile,
                                                              kernel_library());
  ASSERT_TRUE(profile) << logged();
  const CpuLut lut(profile->get(FilmProfile::first)->get_texture());
  // What a clipped highlight reads: the LUT at its last grid point. It comes from the LUT itself
  // and not from a fixed 1.
  const float edge = lut({1.0f, 1.0f, 1.0f})[0];

  state.film.compression_enabled = true;
  const std::vector<float> out = film_greys(state, values);
  // The stock is an identity, so red depends on red alone and the other two channels can stay 0.
  for (size_t i = 0; i < below.size(); ++i) EXPECT_NEAR(out[4 * i], lut({below[i], 0, 0})[0], 1e-6f) << below[i];
  float previous = out[4 * (below.size() - 1)];
  for (size_t i = below.size(); i < values.size(); ++i) {
    const float v = out[4 * i];
    // Up to 8 every step must still be told apart, strictly rising and strictly below the edge.
    if (values[i] <= 8) {
      EXPECT_GT(v, previous) << values[i];
      EXPECT_LT(v, edge) << values[i];
    } else {
      // Far past the knee the roll-off ends a float step below 1, which the lookup reads as the edge.
      EXPECT_GE(v, previous) << values[i];
      EXPECT_LE(v, edge) << values[i];
    }
    previous = v;
  }

  // Half the compression lies halfway between clipped and compressed; off, everything clips.
  state.film.compression_impact.value = 50;
  const std::vector<float> half = film_greys(state, values);
  // The impact stays at 50 here, so this also shows that the switch overrides it.
  state.film.compression_enabled = false;
  const std::vector<float> off = film_greys(state, values);
  for (size_t i = 0; i < values.size(); ++i) {
    const bool clipped = i >= below.size();
    EXPECT_NEAR(off[4 * i], clipped ? edge : out[4 * i], 1e-6f) << values[i];
    // The halfway rule holds on the output because the stock is linear; with a curved LUT,
    // blending before the lookup would not give the average of the two results.
    EXPECT_NEAR(half[4 * i], clipped ? 0.5f * (edge + out[4 * i]) : out[4 * i], 1e-6f) << values[i];
  }
}

// The blend is taken between the input and its LUT value, with the input left unclamped: at impact
// 30, an input of 12 whose LUT value were 1 would give 12 + (1 - 12) * 0.3 = 8.7.
TEST_F(ProfilePasses, ImpactZeroKeepsTheFrameAndImpactBlends) {
  const std::string path =
      write_container(LutContainerKind::film, "impact.mlut", {square_lut_png(4, 80)});
  const State state = film_state(path);
  const std::vector<float> input = lut_inputs();
  const size_t count = input.size() / 4;
  for (float impact : {0.0f, 30.0f}) {
    State s = state;
    s.film.impact.value = impact;
    s.film.compression_enabled = false;
    auto source = make_texture(count, 1, 1, input), destination = make_texture(count, 1);
    FilmProfileKernel pass(queue(), s, source, destination, true, kernel_library());
    pass.process();
    const CpuLut lut(pass.profile()->get(FilmProfile::first)->get_texture());
    const std::vector<float> out = read(destination);
    for (size_t t = 0; t < count; ++t) {
      for (int ch = 0; ch < 4; ++ch) {
        const float in = input[4 * t + ch];
        // At impact 0 even NaN and infinities must come back bit for bit, which a computed blend
        // would not give: infinity times 0 is NaN. Alpha is held to this at both settings.
        if (impact == 0 || ch == 3) {
          EXPECT_EQ(bits(out[4 * t + ch]), bits(in)) << "impact " << impact << " texel " << t;
        } else if (std::isfinite(in)) {
          const float r = lut({input[4 * t], input[4 * t + 1], input[4 * t + 2]})[ch];
          // The tolerance grows with the input, since float rounding does: for 12 it is 1.3e-4.
          EXPECT_NEAR(out[4 * t + ch], in + (r - in) * 0.3f, 1e-5f * (1 + std::fabs(in))) << "texel " << t;
        }
      }
    }
  }
}

}  // namespace
}  // namespace velumbra
