/*
 * Pins down how the list of selectable input spaces follows the process-wide Defaults and how its
 * lookups answer. The StreamInput constructor reads those settings, so each test that changes them
 * does so before building a list; a list already built keeps the entries it has. The fixture then
 * restores the settings, which lets a test rely on the usual values without setting them, whatever
 * ran before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/defaults.h"
#include "engine/input/stream_input.h"
#include "lut/vel2020.h"

namespace velumbra::processor {
namespace {

// Sets the process-wide settings the list reads for one test and puts the load action's values
// back afterwards.
class StreamInputTest : public ::testing::Test {
 protected:
  // GoogleTest also runs this after a fatal assertion has ended the test body early, so a failing
  // test does not pass its host, ACES or camera setting on to the next.
  void TearDown() override {
    Defaults::set_host(Defaults::host_default);
    Defaults::set_aces_supported(false);
    Defaults::set_camera_supported(true);
  }
};

// The loop has to stop at sources_size(): past the end get_source_by_index repeats the first entry
// instead of failing, so a longer loop would quietly add extra Rec.709 ids.
std::vector<std::string> ids(const StreamInput& list) {
  std::vector<std::string> out;
  for (size_t i = 0; i < list.sources_size(); ++i) out.push_back(list.get_source_by_index(i).id);
  return out;
}

// A tolerance of zero makes this an exact comparison, which suits matrices that are set by eye()
// and never computed.
bool is_identity(const math::float4x4& m) {
  return arma::approx_equal(m, math::float4x4(arma::fill::eye), "absdiff", 0.0f);
}

TEST_F(StreamInputTest, EntriesFollowAcesAndCameraSupport) {
  const struct {
    bool aces;
    bool camera;
    std::vector<std::string> ids;
  } cases[] = {
      {false, true, {"rec_709_g22", "rec_2020_g22", "camera"}},  // the load action's settings
      {false, false, {"rec_709_g22", "rec_2020_g22"}},
      {true, false, {"rec_709_g22", "rec_2020_g22", "aces_cct_ap1"}},
      {true, true, {"rec_709_g22", "rec_2020_g22", "aces_cct_ap1", "camera"}},
  };
  for (const auto& c : cases) {
    Defaults::set_aces_supported(c.aces);
    Defaults::set_camera_supported(c.camera);
    const StreamInput list;
    SCOPED_TRACE(::testing::Message() << "aces " << c.aces << ", camera " << c.camera);
    EXPECT_EQ(ids(list), c.ids);
    EXPECT_EQ(list.sources_size(), c.ids.size());
    // The round trip from index to string and back holds only while ids and names are unique,
    // because a lookup returns the first match.
    for (size_t i = 0; i < c.ids.size(); ++i) {
      const _VLBR_StreamSpace_& space = list.get_source_by_index(i);
      EXPECT_EQ(list.get_source_index_by_id(space.id), i);
      EXPECT_EQ(list.get_source_index_by_name(space.name), i);
    }
    // The camera is appended last, so its index moves with ACES support: 2 without it, 3 with it.
    // ACES directly follows the two fixed entries and stays at 2.
    EXPECT_EQ(list.get_source_index_by_id("camera"), c.camera ? c.ids.size() - 1 : StreamInput::npos);
    EXPECT_EQ(list.get_source_index_by_id("aces_cct_ap1"), c.aces ? 2 : StreamInput::npos);

    // Out of range, npos included, gives the Rec.709 entry itself, not an empty record.
    for (size_t index : {StreamInput::npos, c.ids.size(), size_t{5}}) {
      const _VLBR_StreamSpace_& fallback = list.get_source_by_index(index);
      // Comparing addresses proves that the list's own first entry comes back; a copy with equal
      // fields would fail.
      EXPECT_EQ(&fallback, &list.get_source_by_index(0)) << index;
    }
  }
}

TEST_F(StreamInputTest, EveryEntryIsACompleteRecord) {
  // Camera support is left at its usual value of true, which together with ACES gives the four
  // entries expected below.
  Defaults::set_aces_supported(true);
  const StreamInput list;
  const struct {
    const char* id;
    const char* name;
    int32_t type;
    bool space_flag;
  } entries[] = {
      {"rec_709_g22", "Rec.709", 0, true},
      {"rec_2020_g22", "Rec.2020", 0, true},
      {"aces_cct_ap1", "ACEScct (AP1)", 0, false},
      {"camera", "Choose Camera", kCameraStreamType, true},
  };
  // This must be fatal: the loop runs to the list's size and indexes entries with it, so a longer
  // list would read past the table.
  ASSERT_EQ(list.sources_size(), std::size(entries));
  for (size_t i = 0; i < list.sources_size(); ++i) {
    const _VLBR_StreamSpace_& space = list.get_source_by_index(i);
    SCOPED_TRACE(space.id);
    EXPECT_EQ(space.id, entries[i].id);
    EXPECT_EQ(space.name, entries[i].name);
    EXPECT_EQ(space.type, entries[i].type);
    EXPECT_EQ(space.space_flag, entries[i].space_flag);
    // Host kind 0: the conversion is the identity.
    EXPECT_TRUE(space.function_is_identity);
    EXPECT_TRUE(is_identity(space.first_matrix));
    EXPECT_TRUE(is_identity(space.second_matrix));
    EXPECT_EQ(space.gamma, _VLBR_StreamSpace_::CurveParams{});
    EXPECT_FALSE(space.lut_is_identity);
    const bool aces = space.id == "aces_cct_ap1";
    // The ACES entry alone carries lookup tables; the others must keep default parameters, which
    // shows that filling in the ACES record does not touch the shared transform.
    EXPECT_EQ(space.forward_lut, aces ? ocio::VEL2020::forward::lut::params() : _VLBR_StreamSpace_::LutParams{});
    EXPECT_EQ(space.inverse_lut, aces ? ocio::VEL2020::inverse::lut::params() : _VLBR_StreamSpace_::LutParams{});

  }
}

TEST_F(StreamInputTest, AlternateHostConvertsThroughItsGamma) {
  // The host has to be chosen before the list is built, since host_transform reads it once and its
  // result is copied into each entry.
  Defaults::set_host(Defaults::host_alternate);
  const _VLBR_StreamSpace_& space = StreamInput().get_source_by_index(1);
  EXPECT_FALSE(space.function_is_identity);
  EXPECT_TRUE(is_identity(space.first_matrix));
  EXPECT_EQ(space.gamma, (_VLBR_StreamSpace_::CurveParams{true, {2.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f}}));
  EXPECT_EQ(space.curve_parameters, _VLBR_StreamSpace_::CurveParams{});
}

TEST_F(StreamInputTest, LookupsMatchWholeStringsCaseSensitively) {
  const StreamInput list;
  // Ids and names are searched separately, so "Rec.2020" is found by name alone and "rec_2020_g22"
  // by id alone. A prefix or a trailing space is no match. "Choose Camera" sits at 2 because ACES
  // is off here; with ACES on it would be at 3.
  const struct {
    std::string text;
    size_t by_id;
    size_t by_name;
  } cases[] = {
      {"Rec.2020", StreamInput::npos, 1},
      {"rec.2020", StreamInput::npos, StreamInput::npos},
      {"REC_2020_G22", StreamInput::npos, StreamInput::npos},
      {"rec_2020_g22", 1, StreamInput::npos},
      {"rec_2020", StreamInput::npos, StreamInput::npos},
      {"rec_2020_g22 ", StreamInput::npos, StreamInput::npos},
      {"", StreamInput::npos, StreamInput::npos},
      {"Choose Camera", StreamInput::npos, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(list.get_source_index_by_id(c.text), c.by_id) << '"' << c.text << '"';
    EXPECT_EQ(list.get_source_index_by_name(c.text), c.by_name) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace velumbra::processor
