/*
 * Checks the preset document from both sides: the exact text State::store writes, and what
 * State::restore makes of texts that were edited, damaged or reordered. FakeUser supplies the
 * profile databases, cache folders and colour-space list, so the results do not depend on an
 * installed setup. The usual path is to store a valid state, change the text or its parsed JSON,
 * and restore it into a fresh State. Error values tell the two kinds of failure apart: 400 for a
 * document that cannot be read, 502 for a profile the databases do not hold.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/string_hash.h"
#include "engine/preset_resolver.h"
#include "engine/state.h"
#include "lut/profile_info_protocol.h"

namespace velumbra {
namespace {

using Json = nlohmann::ordered_json;

const char* kFilmCache = "/home/user/.local/share/grain/LUTs/film/cache";
const char* kCameraCache = "/home/user/.local/share/grain/LUTs/camera/cache";

// Profile databases, cache folders and the input colour-space list of one user.
class FakeUser : public PresetResolver {
 public:
  std::map<std::string, std::string> film_profiles{{"kodak_2383", "/luts/film/kodak_2383.mlut"}};
  std::map<std::string, std::string> camera_profiles{{"alexa_logc", "/luts/camera/alexa.clut"}};
  // Mutable because the resolver's methods are const. It is raised before the search, so failed
  // lookups count too, and a value of 0 proves that the camera profile was not asked for at all.
  mutable int camera_lookups = 0;

  std::string get_camera_cache_dir() const override { return kCameraCache; }
  std::string get_film_cache_dir() const override { return kFilmCache; }

  Error set_camera_profile(const std::string& id, State::CLutFile& reference) const override {
    ++camera_lookups;
    return set_from(camera_profiles, "Camera profile has not been found...", id, reference);
  }
  Error set_film_profile(const std::string& id, State::CLutFile& reference) const override {
    return set_from(film_profiles, "Film profile has not been found...", id, reference);
  }

  // There is no Error to return here, so an unknown id gives a plain Rec.709 record, without the
  // flags and matrices that the three known ids get. Of those, "camera" alone has
  // kCameraStreamType, the type on which store and restore decide to resolve the camera profile.
  _VLBR_StreamSpace_ get_input_space(const std::string& id) const override {
    _VLBR_StreamSpace_ space;
    space.id = "rec_709_g22";
    space.name = "Rec.709";
    if (id == "rec_709_g22" || id == "rec_2020_g22" || id == "camera") {
      space.space_flag = true;
      space.function_is_identity = true;
      space.first_matrix.eye();
      space.second_matrix.eye();
      space.id = id;
      space.name = id == "camera" ? "Choose Camera" : id == "rec_2020_g22" ? "Rec.2020" : "Rec.709";
      space.type = id == "camera" ? kCameraStreamType : 0;
    }
    return space;
  }

 private:
  // On a miss the reference is left untouched, so after a failed restore it still has the id from
  // the document. On a hit, set changes the id and path hashes and leaves is_exist, normalize and
  // the cache folder alone.
  static Error set_from(const std::map<std::string, std::string>& database, const char* missing,
                        const std::string& id, State::CLutFile& reference) {
    const auto found = database.find(id);
    if (found == database.end()) return Error(CommonError::file_not_found, missing);
    network::ProfileInfoProtocol record;
    record.id = found->first;
    record.local_path = found->second;
    reference.set(record);
    return {};
  }
};

// A state whose film profile is in the fake database.
State storable_state() {
  // A default State has no film id, and store would fail on it with the film profile error before
  // writing anything.
  State state;
  state.film.profile.set_id("kodak_2383");
  return state;
}

// Reports a failure without stopping the test, and then returns whatever was written, which is an
// empty string when a profile is missing. The default FakeUser is a temporary that lives until the
// caller's full expression ends, long enough for the call.
std::string store(const State& state, const FakeUser& user = FakeUser()) {
  std::ostringstream os;
  const Error error = state.store(os, user);
  EXPECT_FALSE(error) << error.message();
  return os.str();
}

// Hands the Error back instead of checking it, since many of the tests expect a failure. The State
// is passed in so that a test can prepare fields before the read and look at them after an error.
Error restore(State& state, const std::string& text, const FakeUser& user = FakeUser()) {
  std::istringstream is(text);
  return state.restore(is, user);
}

// Gives the names in document order. This relies on Json being ordered_json; the default nlohmann
// object sorts its keys and would hide a change of order.
std::vector<std::string> keys(const Json& object) {
  std::vector<std::string> names;
  for (const auto& [name, value] : object.items()) names.push_back(name);
  return names;
}

TEST(StateDocument, BeginsWithThePrettyPrintedStateAndEndsWithItsBrace) {
  const std::string text = store(storable_state());
  // Fixes the layout as well as the content: four spaces for each level, one member on a line, and
  // the version as the first member of the root state and of input.
  const std::string beginning =
      "{\n"
      "    \"state\": {\n"
      "        \"cereal_class_version\": 1,\n"
      "        \"enabled\": true,\n"
      "        \"input\": {\n"
      "            \"cereal_class_version\": 1,\n"
      "            \"include\": true,\n"
      "            \"enabled\": false,\n"
      "            \"space.id\": \"rec_709_g22\",\n";
  EXPECT_EQ(text.substr(0, beginning.size()), beginning);
  // The last 7 characters are four spaces, a brace, a line break and the closing brace, so the
  // text has no line break at its end.
  EXPECT_EQ(text.substr(text.size() - 7), "    }\n}");
}

TEST(StateDocument, MembersVersionsAndUnnamedValuesInDocumentOrder) {
  const Json document = Json::parse(store(storable_state()));
  // An ASSERT, because each path below starts at "state" and looking one up would throw without
  // it.
  ASSERT_EQ(keys(document), std::vector<std::string>{"state"});
  const std::string v = "cereal_class_version";
  const std::vector<std::string> limits = {"value", "min", "max"};
  // The same three members with the version in front, as in the first object of a versioned type.
  // blacks has it and whites, written just after, does not.
  const std::vector<std::string> first_of_kind = {v, "value", "min", "max"};
  const struct {
    const char* path;
    std::vector<std::string> members;
  } objects[] = {
      {"/state",
       {v, "enabled", "input", "film", "expand", "print_options", "grain_options",
        "bloom_options", "halation_options", "vignette_options", "film_breath", "gate_weave",
        "output", "export_options"}},
      {"/state/input", {v, "include", "enabled", "space.id", "camera", "ca_reduction"}},
      {"/state/input/camera", {v, "include", "enabled", "profile", "exposure"}},
      {"/state/input/camera/profile",
       {"id", "is_exist", "normalize", "id_hash", "path_hash", "cache_dir_hash"}},
      {"/state/input/camera/exposure", {v, "enabled", "compensation", "min", "max", "delim"}},
      {"/state/input/ca_reduction", {v, "include", "enabled", "basic_size", "amount", "details"}},
      {"/state/input/ca_reduction/amount", limits},
      {"/state/film",
       {v, "include", "enabled", "iso_index", "compression_impact", "compression_enabled",
        "profile"}},
      {"/state/expand",
       {v, "enabled", "auto_enabled", "blacks", "whites", "value.mode", "value.impact",
        "clipping"}},
      {"/state/expand/blacks", first_of_kind},
      {"/state/expand/whites", limits},
      {"/state/expand/clipping", {"low", "high"}},
      {"/state/print_options",
       {v, "enabled", "print_density", "exposure", "tonal_contrast", "color_density",
        "saturation", "print_film_emulation", "print_model", "color_head"}},
      {"/state/print_options/color_head",
       {v, "enabled", "yellow", "magenta", "cyan", "preserve_exposure", "blending",
        "preserve_density", "colors_gang"}},
      {"/state/print_options/color_head/blending", {v, "mode", "opacity"}},
      {"/state/grain_options",
       {v, "include", "enabled", "canvas_size", "scale", "amount", "shadows", "midtones",
        "highlights", "color", "cluster_size", "rotation", "is_colored", "is_clustered"}},
      {"/state/grain_options/canvas_size", {"width", "height"}},
      {"/state/grain_options/scale", first_of_kind},
      {"/state/grain_options/amount", limits},
      {"/state/grain_options/color", limits},
      {"/state/bloom_options",
       {v, "include", "enabled", "mask_view", "basic_size", "lights_mask_level", "edges_mask",
        "bloom", "falloff", "saturation", "impact"}},
      {"/state/bloom_options/mask_view", {"mode", "level"}},
      {"/state/bloom_options/edges_mask",
       {"edge_radius", "edge_width", "edge_strength", "details_radius"}},
      {"/state/bloom_options/bloom",
       {"thresholds", "diffusion_amount", "brightness_amplify", "inverse_mask"}},
      {"/state/bloom_options/bloom/thresholds", {"upper_value", "min", "max"}},
      {"/state/bloom_options/bloom/inverse_mask", {"edge_radius"}},
      {"/state/halation_options",
       {v, "include", "enabled", "basic_size", "mask_view", "exposure", "local_diffusion", "hue",
        "power", "blue_compensation", "global_diffusion", "opacity"}},
      {"/state/halation_options/exposure", {"threshold", "low", "high"}},
      {"/state/vignette_options",
       {v, "include", "enabled", "mask_view", "gradient", "exposure", "position", "ratio",
        "opacity"}},
      {"/state/vignette_options/gradient", {"value0", "value1"}},
      {"/state/vignette_options/position", {"coord", "in_progress"}},
      {"/state/vignette_options/position/coord", {"value0", "value1"}},
      {"/state/film_breath",
       {v, "enabled", "period", "length", "exposure", "contrast", "color", "impact"}},
      {"/state/film_breath/exposure", {v, "impact"}},
      {"/state/film_breath/color", {"impact"}},
      {"/state/gate_weave",
       {v, "enabled", "auto_zoom", "period", "length", "scale", "translate_x", "translate_y",
        "angle", "translate_curve_x", "translate_curve_y", "rotate", "impact"}},
      {"/state/gate_weave/translate_curve_x", {"impact"}},
      {"/state/output", {v, "false_colors", "opacity"}},
      {"/state/output/false_colors", {v, "enabled"}},
      {"/state/export_options",
       {v, "options.resolution", "enabled.grain", "enabled.bloom", "enabled.halation",
        "enabled.vignette", "enabled.auto_expand", "enabled.film_breath", "enabled.gate_weave",
        "enabled.input"}},
  };
  // Comparing whole vectors checks the names, their number and their order at once; the path in
  // the message tells which object differs.
  for (const auto& object : objects)
    EXPECT_EQ(keys(document.at(Json::json_pointer(object.path))), object.members) << object.path;

  const Json& state = document["state"];
  EXPECT_EQ(state["input"][v], 1);
  // The types without an entry among the class versions carry 0. The key still has to be there,
  // since the reader looks for it.
  EXPECT_EQ(state["input"]["camera"]["exposure"][v], 0);
  EXPECT_EQ(state["input"]["ca_reduction"][v], 0);
  EXPECT_EQ(state["expand"]["blacks"][v], 0);
  EXPECT_EQ(state["grain_options"]["scale"][v], 0);
  EXPECT_EQ(state["film_breath"]["exposure"][v], 0);
  EXPECT_EQ(state["print_options"]["color_head"]["blending"][v], 0);
  // The second unnamed member is the feather, whose default is 100; this ties the position to the
  // field and not just to the key.
  EXPECT_EQ(state["vignette_options"]["gradient"]["value1"]["value"], 100.0);
}

TEST(StateDocument, NumberForms) {
  State state = storable_state();
  // JSON has no spelling for these three values, so nlohmann cannot parse this text. It is
  // searched as a string here, and read back by State::restore.
  state.print.exposure = std::numeric_limits<float>::quiet_NaN();
  state.grain.rotation = std::numeric_limits<float>::infinity();
  state.film.iso_index = -std::numeric_limits<float>::infinity();
  const std::string text = store(state);
  // The id_hash of 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit integer, so hashes
  // must be written as unsigned numbers.
  for (const char* line : {
           "\"value\": 100.0,",                   // integral floats keep a decimal point
           "\"low\": 0.001000000047497451",      // the float widened to double (17 digits)
           "\"cluster_size\": 1.600000023841858,",
           "\"id_hash\": 18446744073709551615,",  // the unset camera reference
           "\"print_model\": 200,",
           "\"exposure\": NaN,",
           "\"rotation\": Infinity,",
           "\"iso_index\": -Infinity,",
       })
    EXPECT_NE(text.find(line), std::string::npos) << line;

  State read;
  ASSERT_FALSE(restore(read, text));
  EXPECT_TRUE(std::isnan(read.print.exposure));
  EXPECT_EQ(read.grain.rotation, std::numeric_limits<float>::infinity());
  EXPECT_EQ(read.film.iso_index, -std::numeric_limits<float>::infinity());
  // The long decimal is the exact neighbour of 0.001 that a float can hold, so narrowing it gives
  // back the same float and an exact comparison is right.
  EXPECT_EQ(read.expand.clipping.low, 0.001f);
  // A second document without the non-finite values, which an ordinary JSON parser can read. It
  // sees 0.001000000047497451 as a double, not 0.001.
  const Json plain = Json::parse(store(storable_state()));
  EXPECT_EQ(plain["state"]["expand"]["clipping"]["low"].get<double>(), static_cast<double>(0.001f))
      << "reads back as the widened float";
}

TEST(StateDocument, FloatsKeepTheirLayoutAtEveryMagnitude) {
  // The values sit on both sides of each change of layout: 1.5e-5 is plain and 1e-6 has an
  // exponent, because its float lies just below 10^-6; 1e20 is written out and 1e21 is not. 1e-45
  // becomes the smallest float above zero.
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {100, "100.0"},
      {-0.0f, "-0.0"},
      {0.5f, "0.5"},
      {16777216, "16777216.0"},
      {1.5e-5f, "0.000014999999621068127"},      // plain down to 10^-6
      {1e-6f, "9.999999974752427e-7"},           // then an exponent
      {1e-7f, "1.0000000116860974e-7"},
      {1e-45f, "1.401298464324817e-45"},
      {1e20f, "100000002004087730000.0"},        // integral with ".0" below 10^21
      {1e21f, "1.0000000200408773e21"},
      {-3.4e38f, "-3.3999999521443642e38"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
  };
  for (const auto& c : cases) {
    State state = storable_state();
    state.grain.rotation = c.value;
    const std::string text = store(state);
    const size_t at = text.find("\"rotation\": ");
    // Takes the text from the key to the end of its line. The comma is part of the expected text
    // because rotation is not the last member of the grain object.
    EXPECT_EQ(text.substr(at, text.find('\n', at) - at), std::string("\"rotation\": ") + c.text + ",");
    State read;
    ASSERT_FALSE(restore(read, text)) << c.text;
    // Compares bits because -0.0f == 0.0f would hide a lost sign. NaN is tested apart: it equals
    // nothing, and its text does not say which of the many NaN bit patterns it was.
    if (std::isnan(c.value)) EXPECT_TRUE(std::isnan(read.grain.rotation));
    else EXPECT_EQ(std::bit_cast<uint32_t>(read.grain.rotation), std::bit_cast<uint32_t>(c.value)) << c.text;
  }
}

// Each literal put in place of one member: read into the field, or refused with 400 because the
// field cannot hold it. The parser has no undefined behaviour on any of them.
TEST(StateDocument, RestoreReadsOnlyNumbersTheFieldCanHold) {
  const Json good = Json::parse(store(storable_state()));
  // The integer cases sit on the edges of the field types: 2147483647 is 2^31 - 1 and fits period,
  // one more does not; 2^64 - 1 fits a hash, 2^64 does not; 2^32 is too large for the 32-bit
  // version. For floats, 3.4e38 fits while 1e39 is beyond the largest float. 7.0 and 0e41 are
  // whole numbers in value, but their form is refused for an integer.
  const struct {
    const char* member;
    const char* literal;
    bool read;
  } cases[] = {
      {"/state/grain_options/amount/value", "0e41", true},
      {"/state/grain_options/amount/value", "-0e-41", true},
      {"/state/grain_options/amount/value", "1e-400", true},
      {"/state/grain_options/amount/value", "12", true},
      {"/state/grain_options/amount/value", "3.4e38", true},
      {"/state/grain_options/amount/value", "Infinity", true},
      {"/state/grain_options/amount/value", "-Inf", true},
      {"/state/grain_options/amount/value", "NaN", true},
      {"/state/grain_options/amount/value", "1e39", false},
      {"/state/grain_options/amount/value", "-1e300", false},
      {"/state/grain_options/amount/value", "1e400", false},
      {"/state/grain_options/amount/value", "\"0.5\"", false},
      {"/state/gate_weave/period", "2147483647", true},
      {"/state/gate_weave/period", "-2147483648", true},
      {"/state/gate_weave/period", "2147483648", false},
      {"/state/gate_weave/period", "-2147483649", false},
      {"/state/gate_weave/period", "0e41", false},
      {"/state/gate_weave/period", "7.0", false},
      {"/state/gate_weave/period", "NaN", false},
      {"/state/film/profile/path_hash", "18446744073709551615", true},
      {"/state/film/profile/path_hash", "18446744073709551616", false},
      {"/state/film/profile/path_hash", "-1", false},
      {"/state/print_options/print_model", "1e300", false},
      {"/state/export_options/options.resolution", "2.5e30", false},
      {"/state/print_options/enabled", "1", false},
      {"/state/cereal_class_version", "4294967296", false},
  };
  for (const auto& c : cases) {
    Json document = good;
    // A marker string goes in first and is then replaced in the text, its 4 characters including
    // the quotes. Literals such as Infinity or 0e41 could not be placed through Json itself, which
    // would refuse or rewrite them.
    document[Json::json_pointer(c.member)] = "@@";
    std::string text = document.dump(4);
    text.replace(text.find("\"@@\""), 4, c.literal);
    State read;
    const Error error = restore(read, text);
    EXPECT_EQ(error.value(), c.read ? 0 : 400) << c.member << " = " << c.literal << ": " << error.message();
  }
  State read;
  std::string text = good.dump(4);
  // The search text is 13 characters long, and its first match must be the grain amount, whose
  // default is 20. A change of that default, or an earlier member with the same value, would break
  // this step.
  text.replace(text.find("\"value\": 20.0"), 13, "\"value\": 0e41");
  ASSERT_FALSE(restore(read, text));
  EXPECT_EQ(read.grain.amount.value, 0.0f);
}

TEST(StateDocument, RestoreRefusesDocumentsWithMoreMembersThanAnyPreset) {
  std::string text = "{\"state\": {";
  // Gives 5001 members inside the state, all with different names. The object also lacks its
  // version, which would be a 400 as well, so the message is what proves that the limit was met.
  for (int i = 0; i < 5000; ++i) text += "\"m" + std::to_string(i) + "\": 0, ";
  text += "\"end\": 0}}";
  State read;
  const Error error = restore(read, text);
  EXPECT_EQ(error.value(), 400);
  EXPECT_EQ(error.message(), "The preset document has more than 4096 members");
}

TEST(StateDocument, StoreResolvesTheFilmProfileThroughTheDatabase) {
  State state = storable_state();
  // An older folder that store has to replace, next to an is_exist flag that it has to keep.
  state.film.profile.set_cache_dir("/some/older/cache");
  state.film.profile.is_exist = true;
  // Copied into a value of its own, since the parsed document is a temporary that ends with this
  // statement.
  const Json profile = Json::parse(store(state))["state"]["film"]["profile"];

  EXPECT_EQ(profile["id"], "kodak_2383");
  EXPECT_EQ(profile["id_hash"], string_hash("kodak_2383"));
  EXPECT_EQ(profile["path_hash"], string_hash("/luts/film/kodak_2383.mlut"));
  EXPECT_EQ(profile["cache_dir_hash"], string_hash(kFilmCache));
  EXPECT_EQ(profile["is_exist"], true);
  EXPECT_EQ(profile["normalize"], true);
  EXPECT_EQ(state.film.profile.get_cache_dir(), "/some/older/cache") << "store changes a copy";
}

TEST(StateDocument, CameraProfileIsResolvedOnlyForTheCameraEntry) {
  FakeUser user;
  State state = storable_state();
  state.input.camera.profile.set_id("alexa_logc");
  // 77 is the hash of no text used here. Had the resolver been asked, the hash of the real path
  // would stand in its place.
  state.input.camera.profile.path_hash = 77;

  const Json named = Json::parse(store(state, user))["state"]["input"]["camera"]["profile"];
  EXPECT_EQ(user.camera_lookups, 0);
  EXPECT_EQ(named["id"], "alexa_logc");
  EXPECT_EQ(named["path_hash"], 77u) << "written as held";
  EXPECT_EQ(named["cache_dir_hash"], State::CLutFile::kNoHash);

  // Switching the entry is the sole change to the state, so the lookup and the new hashes come
  // from the type of the space.
  state.input.space = user.get_input_space("camera");
  const Json camera = Json::parse(store(state, user))["state"]["input"]["camera"]["profile"];
  EXPECT_EQ(user.camera_lookups, 1);
  EXPECT_EQ(camera["path_hash"], string_hash("/luts/camera/alexa.clut"));
  EXPECT_EQ(camera["cache_dir_hash"], string_hash(kCameraCache));
}

TEST(StateDocument, StoreWritesNothingWhenAProfileIsMissing) {
  FakeUser user;
  // Starts from a valid film profile, because store resolves the film first and would otherwise
  // stop with the film error before reaching the camera.
  State camera_input = storable_state();
  camera_input.input.space = user.get_input_space("camera");
  camera_input.input.camera.profile.set_id("unknown_camera");
  const struct {
    const char* name;
    State state;
    const char* message;
  } cases[] = {
      {"film profile never set", State(), "Film profile has not been found..."},
      {"camera profile not in the database", camera_input, "Camera profile has not been found..."},
  };
  for (const auto& c : cases) {
    std::ostringstream os;
    const Error error = c.state.store(os, user);
    EXPECT_EQ(error.value(), 502) << c.name;
    EXPECT_EQ(error.message(), c.message) << c.name;
    // Both errors come up before the document is built, so the stream must still be empty.
    EXPECT_EQ(os.str(), "") << c.name;
  }
}

TEST(StateDocument, RoundTripKeepsEveryWrittenField) {
  // The fields set below get distinct values across nested records, enums, flags and unnamed
  // members, so that a value read into the wrong place changes the second text.
  State state = storable_state();
  state.input.camera.profile.set_id("alexa_logc");
  state.enabled = false;
  state.input.enabled = true;
  state.input.ca_reduction.amount.value = 12.5f;
  state.film.iso_index = 1.5f;
  state.film.profile.normalize = false;
  state.expand.whites = {90, 40, 110};
  state.expand.value.mode = VLBR_BlendingModeLuma;
  state.print.color_head.cyan.value = -20;
  state.print.color_head.blending.opacity.value = 30;
  state.grain.color.value = 5;
  state.grain.canvas_size.height = 1080;
  state.bloom.bloom.thresholds.upper_value = 70;
  state.halation.exposure.high.value = 60;
  state.vignette.gradient.feather.value = 25;
  state.vignette.position.coord = {0.25f, -0.5f};
  state.film_breath.color.impact.value = 33;
  state.gate_weave.rotate.impact.max = 50;
  state.gate_weave.period = 7;
  state.output.false_colors.enabled = true;
  state.export_options.options.resolution = CLutCubeOutput::Options::small;
  state.export_options.enabled.bloom = true;
  const std::string text = store(state);

  State read;
  ASSERT_FALSE(restore(read, text));
  // Equal texts cover the written fields in one comparison, but would also pass for a field
  // missing from both. The direct checks after it look at a few fields of the State itself.
  EXPECT_EQ(store(read), text);
  EXPECT_FALSE(read.enabled);
  EXPECT_EQ(read.vignette.position.coord.y, -0.5f);
  EXPECT_EQ(read.vignette.gradient.feather.value, 25.0f);
  EXPECT_EQ(read.expand.value.mode, VLBR_BlendingModeLuma);
  EXPECT_EQ(read.export_options.options.resolution, CLutCubeOutput::Options::small);
  // Neither string is in the document, which has just their hashes; they come from the lookup that
  // restore makes for the film profile.
  EXPECT_EQ(read.film.profile.get_path(), "/luts/film/kodak_2383.mlut");
  EXPECT_EQ(read.film.profile.get_cache_dir(), kFilmCache);
}

TEST(StateDocument, RestoreKeepsFieldsTheDocumentDoesNotCarry) {
  const std::string text = store(storable_state());
  State read;
  // These are set before the read, as the document has no keys for them. A restore that began from
  // a fresh State and assigned the result would put the defaults back and fail the checks below.
  read.grain.resolution_factor.value = 11;
  read.grain.blur_mode = 0;
  read.halation.edge_blending.value = 12;
  read.film.impact.value = 13;
  read.blur.include = true;
  read.blur.radius_g.value = 14;
  read.expand.include = read.print.include = read.print.color_head.include = false;
  read.film_breath.include = read.gate_weave.include = true;
  read.output.include = read.output.false_colors.include = false;
  read.vignette.opacity.out_max = 0.5f;  // the output range is not in the document

  ASSERT_FALSE(restore(read, text));
  EXPECT_EQ(read.grain.resolution_factor.value, 11.0f);
  EXPECT_EQ(read.grain.blur_mode, 0);
  EXPECT_EQ(read.halation.edge_blending.value, 12.0f);
  EXPECT_EQ(read.film.impact.value, 13.0f);
  EXPECT_TRUE(read.blur.include);
  EXPECT_EQ(read.blur.radius_g.value, 14.0f);
  // One check for three flags: the expression is false only if each of them is still false.
  EXPECT_FALSE(read.expand.include || read.print.include || read.print.color_head.include);
  EXPECT_TRUE(read.film_breath.include && read.gate_weave.include);
  EXPECT_FALSE(read.output.include || read.output.false_colors.include);
  EXPECT_EQ(read.vignette.opacity.out_max, 0.5f);
}

TEST(StateDocument, RestoreMapsTheSpaceIdThroughTheInputList) {
  FakeUser user;
  Json document = Json::parse(store(storable_state()));
  // A reference into the document, so the edits below add up: the third case still has the camera
  // entry chosen in the second.
  Json& input = document["state"]["input"];

  input["space.id"] = "rec_2020_g22";
  State rec2020;
  ASSERT_FALSE(restore(rec2020, document.dump(4), user));
  EXPECT_EQ(rec2020.input.space.name, "Rec.2020");
  EXPECT_TRUE(rec2020.input.space.space_flag);
  // FakeUser does not set lut_is_identity, so its value here shows that the record came from the
  // list and was not merged into the old one.
  EXPECT_FALSE(rec2020.input.space.lut_is_identity) << "the whole record is replaced";
  EXPECT_EQ(user.camera_lookups, 0);

  input["space.id"] = "camera";
  input["camera"]["profile"]["id"] = "alexa_logc";
  State camera;  // not on the camera entry before reading
  ASSERT_FALSE(restore(camera, document.dump(4), user));
  // The type is not in the document. It has to come from the list before restore can tell that the
  // camera profile needs its path and folder.
  EXPECT_EQ(camera.input.space.type, kCameraStreamType);
  EXPECT_EQ(camera.input.camera.profile.get_path(), "/luts/camera/alexa.clut");
  EXPECT_EQ(camera.input.camera.profile.get_cache_dir(), kCameraCache);

  input["camera"]["profile"]["id"] = "unknown_camera";
  State missing;
  const Error error = restore(missing, document.dump(4), user);
  EXPECT_EQ(error.value(), 502);
  EXPECT_EQ(error.message(), "Camera profile has not been found...");
}

TEST(StateDocument, RestoreRehashesTheIdAndKeepsTheOtherHashes) {
  Json document = Json::parse(store(storable_state()));
  Json& profile = document["state"]["input"]["camera"]["profile"];
  profile["id"] = "some_camera";
  // Three numbers that are hashes of nothing used here. The input is not the camera entry, so no
  // resolver replaces them: 6 and 7 must come through, while 5 gives way to the hash of the id.
  profile["id_hash"] = 5;
  profile["path_hash"] = 6;
  profile["cache_dir_hash"] = 7;

  State read;
  ASSERT_FALSE(restore(read, document.dump(4)));
  EXPECT_EQ(read.input.camera.profile.id_hash, string_hash("some_camera"));
  EXPECT_EQ(read.input.camera.profile.get_id(), "some_camera");
  EXPECT_EQ(read.input.camera.profile.path_hash, 6u);
  EXPECT_EQ(read.input.camera.profile.cache_dir_hash, 7u);
}

TEST(StateDocument, RestoreTakesTheFirstRootMemberWhateverItsKey) {
  Json document = Json::parse(store(storable_state()));
  // Differs from the default of 20, so the check below cannot pass on a State that was left
  // unread.
  document["state"]["grain_options"]["amount"]["value"] = 64.0;
  Json renamed;
  renamed["preset"] = document["state"];
  State read;
  ASSERT_FALSE(restore(read, renamed.dump()));
  EXPECT_EQ(read.grain.amount.value, 64.0f);
}

TEST(StateDocument, RestoreReadsMembersByKeyInAnyOrder) {
  const Json document = Json::parse(store(storable_state()));
  // The reader visits the records in the order of the serialize functions, not of the text.
  // Reversing the members therefore leaves each version key in the object where it is expected,
  // even though it now comes last in the state.
  Json reordered;
  reordered["state"]["unknown_member"] = "ignored";
  const std::vector<std::string> names = keys(document["state"]);
  for (auto name = names.rbegin(); name != names.rend(); ++name)
    reordered["state"][*name] = document["state"][*name];
  reordered["state"]["expand"]["whites"]["value"] = 95.0;

  State read;
  const Error error = restore(read, reordered.dump(2));
  ASSERT_FALSE(error) << error.message();
  EXPECT_EQ(read.expand.whites.value, 95.0f);
  EXPECT_FALSE(read.input.enabled);
}

TEST(StateDocument, RestoreFailuresAre400WithTheArchiveMessage) {
  const Json good = Json::parse(store(storable_state()));
  Json no_version = good;
  no_version["state"]["input"].erase("cereal_class_version");
  Json no_key = good;
  no_key["state"]["grain_options"].erase("is_clustered");
  Json wrong_type = good;
  wrong_type["state"]["vignette_options"]["ratio"]["value"] = "half";
  Json not_object = good;
  not_object["state"]["output"] = 5;
  // One case for each way a text can fail: cut off, not JSON, the wrong root, a missing key, a
  // wrong type. A million open brackets would exhaust the stack of a parser that recursed without
  // a limit, so the depth limit has to stop it early.
  const struct {
    const char* name;
    std::string text;
    const char* message;  // nullptr: any text
  } cases[] = {
      {"no version in the first input object", no_version.dump(4),
       "JSON Parsing failed - provided NVP (cereal_class_version) not found"},
      {"missing key", no_key.dump(4),
       "JSON Parsing failed - provided NVP (is_clustered) not found"},
      {"string where a number belongs", wrong_type.dump(4), nullptr},
      {"number where an object belongs", not_object.dump(4), nullptr},
      {"truncated text", good.dump(4).substr(0, 200), nullptr},
      {"empty text", "", nullptr},
      {"not JSON", "state = 1", nullptr},
      {"root is an array", "[1, 2]", nullptr},
      {"nested past any preset", std::string(1000000, '['),
       "The preset document nests deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    // A new State for each case, because a failed restore may leave some fields already changed.
    State read;
    const Error error = restore(read, c.text);
    EXPECT_EQ(error.value(), 400) << c.name;
    EXPECT_FALSE(error.message().empty()) << c.name;
    if (c.message) {
      EXPECT_EQ(error.message(), c.message) << c.name;
    }
  }
}

TEST(StateDocument, RestoreReportsAMissingFilmProfileAfterReadingTheFields) {
  FakeUser user;
  Json document = Json::parse(store(storable_state(), user));
  document["state"]["film"]["profile"]["id"] = "withdrawn_stock";
  document["state"]["grain_options"]["amount"]["value"] = 3.0;

  State read;
  const Error error = restore(read, document.dump(4), user);
  EXPECT_EQ(error.value(), 502);
  EXPECT_EQ(error.message(), "Film profile has not been found...");
  // The order inside restore shows here: the fields are read first, then the cache folder is set,
  // then the lookup fails. So the grain value, the unknown id and the current folder are all in
  // place beside the error.
  EXPECT_EQ(read.grain.amount.value, 3.0f);
  EXPECT_EQ(read.film.profile.get_id(), "withdrawn_stock");
  EXPECT_EQ(read.film.profile.get_cache_dir(), kFilmCache);
}

}  // namespace
}  // namespace velumbra
