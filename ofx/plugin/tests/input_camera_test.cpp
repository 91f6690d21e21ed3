// The input context over a camera catalogue of its own (two vendors share a caption) with LUT
// containers under the test key: the camera selectors as the user edits them, saved ids the
// catalogue does not have, a reopened project, and what each control does to a frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lut/container/testing/lut_container_builder.h"
#include "ofx/plugin/tests/context_host.h"
#include "ofxImageEffect.h"
#include "profiles/testing/catalogue_fixture.h"

namespace velumbra::ofx::testing {
namespace {

namespace fixtures = ::velumbra::testing;

constexpr const char* input_bundle = VELUMBRA_INPUT_BUNDLE;
constexpr int cine_red_offset = 60;  // the cine camera's LUT lifts red by 60/256

camera::Vendor vendor(const std::string& id, const std::string& name, const std::string& caption) {
  camera::Vendor v;
  v.id = id;
  v.name = name;
  v.caption = caption;
  return v;
}

camera::Model model(const std::string& id, const std::string& caption, const std::string& vendor_id,
                    const std::string& format_id) {
  camera::Model m;
  m.id = id;
  m.name = id;
  m.caption = caption;
  m.vendor_id = vendor_id;
  m.formats = {format_id};
  return m;
}

camera::Format format(const std::string& id, const std::string& vendor_id) {
  camera::Format f;
  f.id = id;
  f.vendor_id = vendor_id;
  return f;
}

// The plug-in's per-user folder, filled before the host loads it: the catalogue, one profile per
// camera with its container, and the test keys in keys.json.
class InputCameraTest : public PluginHostTest {
 protected:
  static void SetUpTestSuite() {
    fixtures::install_test_keys();
    catalogue_ = std::make_unique<fixtures::CatalogueFixture>((storage_root() / effect_id).string());
    const LutKeys& keys = fixtures::test_keys();
    fixtures::write_test_keys_file(catalogue_->dir() + "/keys.json");

    camera::References references;
    references.camera_vendors = {vendor("acme", "acme 1", "Acme"), vendor("acme-cine", "acme 2", "Acme"),
                                 vendor("zeta", "zeta", "Zeta")};
    references.camera_models = {model("acme-one", "One", "acme", "acme-log"),
                                model("cine-one", "Cine One", "acme-cine", "cine-log"),
                                model("zeta-x", "X", "zeta", "zeta-log")};
    references.camera_formats = {format("acme-log", "acme"), format("cine-log", "acme-cine"),
                                 format("zeta-log", "zeta")};
    catalogue_->set_camera_references(references);
    struct Profile {
      const char *id, *vendor, *model, *format;
      int red_offset;
    };
    for (const Profile& p : {Profile{"acme-log-v1", "acme", "acme-one", "acme-log", 0},
                             Profile{"cine-log-v1", "acme-cine", "cine-one", "cine-log", cine_red_offset},
                             Profile{"zeta-log-v1", "zeta", "zeta-x", "zeta-log", 0}}) {
      catalogue_->add_camera(catalogue_->camera_profile(p.id, p.vendor, p.model, p.format));
      // 16 grid points a side: every grid value is exact in 8 bits (i × 17), so the LUT maps v to
      // v × 255/256 (plus the red offset) along straight lines.
      fixtures::LutContainerBuilder(fixtures::LutContainerKind::camera)
          .attribute("nsid", p.id)
          .payload(fixtures::square_lut_png(4, p.red_offset))
          .write(catalogue_->camera_lut_path(p.id), keys.key);
    }
    start(input_bundle);
  }
  static void TearDownTestSuite() {
    PluginHostTest::TearDownTestSuite();
    catalogue_.reset();
  }

  static const host::PropertySet& props(host::Instance& instance, const char* name) {
    const host::Param* param = instance.effect().params().find(name);
    if (!param) throw std::runtime_error(std::string("no parameter ") + name);
    return param->props();
  }
  static std::string text_of(host::Instance& instance, const char* name) {
    auto value = instance.param_value(name);
    EXPECT_TRUE(value) << name;
    return value ? value->text : std::string();
  }
  // A camera with its saved ids, as a project brings them.
  static void choose_camera(host::Instance& instance, const char* vendor_id, const char* model_id,
                            const char* profile_id) {
    set(instance, {{"inputVendorId", vendor_id}, {"inputModelId", model_id}, {"inputFormatId", profile_id},
                   {"inputSource", "Choose Camera"}});
  }
  Frame render(host::Instance& instance, const Frame& source, RenderMode mode) {
    auto frame = instance.render(source, {.time = 0, .mode = mode});
    EXPECT_TRUE(frame) << frame.error().message() << messages();
    return frame ? *frame : Frame(0, 0);
  }

  static inline std::unique_ptr<fixtures::CatalogueFixture> catalogue_;
};

// What one camera selector shows.
struct Level {
  std::vector<std::string> options;
  int value = 0;
  bool enabled = false;
};

struct View {
  Level vendor, model, format;
  std::array<std::string, 3> ids;  // vendor, model, profile
  bool download_shown = false;
  bool exposure_shown = false;
  bool exposure_enabled = false;  // only looked at while shown
};

const std::vector<std::string> none{"Select..."};
const std::vector<std::string> vendors{"Select...", "Acme", "Acme", "Zeta"};
const std::vector<std::string> vendors_chosen{"Deselect", "Acme", "Acme", "Zeta"};

TEST_F(InputCameraTest, SelectorsFollowEachEdit) {
  struct Step {
    const char* param;  // edited by the user; null for the fresh instance
    const char* value;
    View expected;
  };
  const Level cine_models{{"Deselect", "Cine One"}, 1, true};
  const Step steps[] = {
      {nullptr, nullptr, {{none, 0, false}, {none, 0, false}, {none, 0, false}, {"", "", ""}, false, false, false}},
      {"inputSource", "Choose Camera",
       {{vendors, 0, true}, {none, 0, false}, {none, 0, false}, {"", "", ""}, false, true, false}},
      // The second of two vendors of one caption is the one chosen.
      {"inputVendor", "2",
       {{vendors_chosen, 2, true}, {{"Select...", "Cine One"}, 0, true}, {none, 0, false}, {"acme-cine", "", ""},
        false, true, false}},
      {"inputModel", "1",
       {{vendors_chosen, 2, true}, cine_models, {{"Select...", "cine-log-v1 caption"}, 0, true},
        {"acme-cine", "cine-one", ""}, false, true, false}},
      {"inputFormat", "1",
       {{vendors_chosen, 2, true}, cine_models, {{"Deselect", "cine-log-v1 caption"}, 1, true},
        {"acme-cine", "cine-one", "cine-log-v1"}, false, true, true}},
      // Another vendor clears the levels below it.
      {"inputVendor", "1",
       {{vendors_chosen, 1, true}, {{"Select...", "One"}, 0, true}, {none, 0, false}, {"acme", "", ""}, false, true,
        false}},
      {"inputModel", "1",
       {{vendors_chosen, 1, true}, {{"Deselect", "One"}, 1, true}, {{"Select...", "acme-log-v1 caption"}, 0, true},
        {"acme", "acme-one", ""}, false, true, false}},
      // Another source empties and disables the lists; the ids stay for a later switch back.
      {"inputSource", "Rec.2020",
       {{none, 0, false}, {none, 0, false}, {none, 0, false}, {"acme", "acme-one", ""}, false, false, false}},
      {"inputSource", "Choose Camera",
       {{vendors_chosen, 1, true}, {{"Deselect", "One"}, 1, true}, {{"Select...", "acme-log-v1 caption"}, 0, true},
        {"acme", "acme-one", ""}, false, true, false}},
      // Option 0 clears its level and every level below.
      {"inputVendor", "0",
       {{vendors, 0, true}, {none, 0, false}, {none, 0, false}, {"", "", ""}, false, true, false}},
      {"inputSource", "Rec.2020",
       {{none, 0, false}, {none, 0, false}, {none, 0, false}, {"", "", ""}, false, false, false}},
  };
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.param ? std::string(step.param) + "=" + step.value : "fresh instance");
    if (step.param) set(*instance, {{step.param, step.value}});
    const View& e = step.expected;
    const std::pair<const char*, const Level*> levels[] = {
        {"inputVendor", &e.vendor}, {"inputModel", &e.model}, {"inputFormat", &e.format}};
    for (const auto& [name, level] : levels) {
      SCOPED_TRACE(name);
      EXPECT_EQ(props(*instance, name).get_strings(kOfxParamPropChoiceOption), level->options);
      EXPECT_EQ(value_of(*instance, name), level->value);
      EXPECT_EQ(props(*instance, name).get_int(kOfxParamPropEnabled), level->enabled ? 1 : 0);
    }
    EXPECT_EQ((std::array<std::string, 3>{text_of(*instance, "inputVendorId"), text_of(*instance, "inputModelId"),
                                           text_of(*instance, "inputFormatId")}),
              e.ids);
    EXPECT_EQ(props(*instance, "cameraDownloadButton").get_int(kOfxParamPropSecret), e.download_shown ? 0 : 1);
    EXPECT_EQ(props(*instance, "cameraExposureComp").get_int(kOfxParamPropSecret), e.exposure_shown ? 0 : 1);
    if (e.exposure_shown) {
      EXPECT_EQ(props(*instance, "cameraExposureComp").get_int(kOfxParamPropEnabled), e.exposure_enabled ? 1 : 0);
    }
  }
}

// Ids a project brings that the catalogue does not have (any more) show "Select..." and stay as
// they are; they reach the catalogue only as values, never as SQL.
TEST_F(InputCameraTest, UnknownSavedIdsShowSelectAndStay) {
  struct Case {
    const char *vendor_id, *model_id, *profile_id;
    int vendor, model, format;
    std::vector<std::string> models;
  };
  const Case cases[] = {
      {"acme", "acme-one", "acme-log-v0", 1, 1, 0, {"Deselect", "One"}},
      {"acme' OR '1'='1", "acme-one", "x' OR '1'='1' --", 0, 0, 0, none},
      {"gone", "", "", 0, 0, 0, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vendor_id);
    auto instance = make_instance();
    ASSERT_TRUE(instance);
    choose_camera(*instance, c.vendor_id, c.model_id, c.profile_id);
    EXPECT_EQ(value_of(*instance, "inputVendor"), c.vendor);
    EXPECT_EQ(props(*instance, "inputVendor").get_strings(kOfxParamPropChoiceOption)[0],
              c.vendor ? "Deselect" : "Select...");
    EXPECT_EQ(props(*instance, "inputModel").get_strings(kOfxParamPropChoiceOption), c.models);
    EXPECT_EQ(value_of(*instance, "inputModel"), c.model);
    EXPECT_EQ(value_of(*instance, "inputFormat"), c.format);
    EXPECT_EQ(text_of(*instance, "inputVendorId"), c.vendor_id);
    EXPECT_EQ(text_of(*instance, "inputFormatId"), c.profile_id);
    // No profile applies: the frame passes as it came.
    const Frame source = gradient(24, 16);
    EXPECT_EQ(render(*instance, source, RenderMode::cpu).pixels, source.pixels);
  }
}

TEST_F(InputCameraTest, ReopenedProjectKeepsTheCameraAndItsIds) {
  auto saved = make_instance();
  ASSERT_TRUE(saved);
  set(*saved, {{"inputSource", "Choose Camera"}, {"inputVendor", "2"}, {"inputModel", "1"}, {"inputFormat", "1"},
               {"cameraExposureComp", "1"}});
  const Frame source = gradient(24, 16);
  const Frame before = render(*saved, source, RenderMode::cpu);
  auto reopened = plugin_->reopen_instance(*saved);
  ASSERT_TRUE(reopened) << reopened.error().message();
  host::Instance& instance = **reopened;
  EXPECT_EQ(instance.param_value("inputSource")->text, saved->param_value("inputSource")->text);
  EXPECT_EQ(value_of(instance, "inputSource"), value_of(*saved, "inputSource"));
  EXPECT_EQ(text_of(instance, "inputVendorId"), "acme-cine");
  EXPECT_EQ(text_of(instance, "inputModelId"), "cine-one");
  EXPECT_EQ(text_of(instance, "inputFormatId"), "cine-log-v1");
  EXPECT_EQ(value_of(instance, "inputVendor"), 2);
  EXPECT_EQ(value_of(instance, "inputFormat"), 1);
  EXPECT_EQ(value_of(instance, "cameraExposureComp"), 1);
  EXPECT_EQ(render(instance, source, RenderMode::cpu).pixels, before.pixels);
  EXPECT_NE(before.pixels, source.pixels);
}

// A saved source this host does not offer reads as Rec.709.
TEST_F(InputCameraTest, UnknownSavedSourceReadsAsRec709) {
  auto saved = make_instance();
  ASSERT_TRUE(saved);
  choose_camera(*saved, "acme-cine", "cine-one", "cine-log-v1");
  host::Param* source_param = saved->effect().params().find("inputSource");
  ASSERT_TRUE(source_param);
  host::ParamValue unknown;
  unknown.text = "aces_cct_ap1";
  unknown.numbers[0] = 7;  // a plain choice's position past the list
  source_param->set_value(unknown);
  auto reopened = plugin_->reopen_instance(*saved);
  ASSERT_TRUE(reopened) << reopened.error().message();
  const Frame source = gradient(24, 16);
  EXPECT_EQ(render(**reopened, source, RenderMode::cpu).pixels, source.pixels);
  EXPECT_EQ(props(**reopened, "inputVendor").get_int(kOfxParamPropEnabled), 0);
}

TEST_F(InputCameraTest, SourceSpaceAndCameraProfileChangeTheFrame) {
  const Frame source = gradient(32, 24);
  for (RenderMode mode : render_modes()) {
    SCOPED_TRACE(mode == RenderMode::cpu ? "cpu" : "opencl");
    auto instance = make_instance();
    ASSERT_TRUE(instance);
    // Rec.709, Rec.2020 and a camera without a profile convert nothing.
    EXPECT_EQ(render(*instance, source, mode).pixels, source.pixels);
    set(*instance, {{"inputSource", "Rec.2020"}});
    EXPECT_EQ(render(*instance, source, mode).pixels, source.pixels);
    set(*instance, {{"inputSource", "Choose Camera"}});
    EXPECT_EQ(render(*instance, source, mode).pixels, source.pixels);

    // The cine camera's LUT lifts red; green and blue keep their level (× 255/256).
    set(*instance, {{"inputVendor", "2"}, {"inputModel", "1"}, {"inputFormat", "1"}});
    const Frame profiled = render(*instance, source, mode);
    double lift = 0, drift = 0;
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x) {
        lift = std::max(lift, double(profiled.at(x, y)[0] - source.at(x, y)[0]));
        drift = std::max(drift, std::abs(double(profiled.at(x, y)[1] - source.at(x, y)[1] * 255.0f / 256.0f)));
        EXPECT_EQ(profiled.at(x, y)[3], source.at(x, y)[3]);
      }
    EXPECT_NEAR(lift, cine_red_offset / 256.0, 0.02);
    EXPECT_LT(drift, 2e-3);

    // Deselected, the profile no longer applies.
    set(*instance, {{"inputFormat", "0"}});
    EXPECT_EQ(render(*instance, source, mode).pixels, source.pixels);
  }
}

// The exposure trim pushes and pulls camera footage by 0.075 of code value per stop, and the
// slider counts quarter stops: 0.75 on the slider is 0.1875 stop.
TEST_F(InputCameraTest, ExposureCompPushesAndPullsOnlyCameraFootage) {
  const Frame source = flat(16, 8, 0.5f);
  for (RenderMode mode : render_modes()) {
    SCOPED_TRACE(mode == RenderMode::cpu ? "cpu" : "opencl");
    auto instance = make_instance();
    ASSERT_TRUE(instance);
    choose_camera(*instance, "acme", "acme-one", "acme-log-v1");
    const double level = mean_rgb(render(*instance, source, mode), 0, 0, 16, 8);
    EXPECT_NEAR(level, 0.5 * 255 / 256, 1e-4);
    struct Case {
      const char* slider;
      double stops;
    };
    for (const Case& c : {Case{"0.75", 0.1875}, Case{"-0.75", -0.1875}, Case{"3", 0.75}}) {
      SCOPED_TRACE(c.slider);
      set(*instance, {{"cameraExposureComp", c.slider}});
      EXPECT_NEAR(mean_rgb(render(*instance, source, mode), 0, 0, 16, 8) - level, c.stops * 0.075 * 255 / 256, 2e-4);
    }
    // Not camera footage: no trim.
    set(*instance, {{"inputSource", "Rec.709"}});
    EXPECT_EQ(render(*instance, source, mode).pixels, source.pixels);
    // Without a profile the trim starts again from 0.
    set(*instance, {{"inputSource", "Choose Camera"}, {"inputFormat", "0"}});
    EXPECT_EQ(value_of(*instance, "cameraExposureComp"), 0);
    EXPECT_EQ(props(*instance, "cameraExposureComp").get_int(kOfxParamPropEnabled), 0);
  }
}

// A dark/bright edge whose red lies 2 columns right of green and blue 2 left: coloured fringes.
Frame fringed_edge(int width, int height) {
  Frame frame(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const auto lit = [&](int shift) { return x >= width / 2 + shift ? 0.9f : 0.1f; };
      float* p = frame.at(x, y);
      p[0] = lit(2);
      p[1] = lit(0);
      p[2] = lit(-2);
      p[3] = 1;
    }
  return frame;
}

double fringe_chroma(const Frame& frame) {
  double sum = 0;
  for (int x = 0; x < frame.width; ++x) {
    const float* p = frame.at(x, frame.height / 2);
    sum += std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
  }
  return sum;
}

TEST_F(InputCameraTest, DefringeReducesAFringedEdgeOnlyWhileOn) {
  const Frame source = fringed_edge(64, 16);
  for (RenderMode mode : render_modes()) {
    SCOPED_TRACE(mode == RenderMode::cpu ? "cpu" : "opencl");
    auto instance = make_instance();
    ASSERT_TRUE(instance);
    // Off by default; its sliders change nothing while it is off.
    set(*instance, {{"cameraCAReductionAmount", "100"}, {"cameraCAReductionDetails", "80"}});
    EXPECT_EQ(render(*instance, source, mode).pixels, source.pixels);
    set(*instance, {{"inputEnabled", "true"}});
    const Frame reduced = render(*instance, source, mode);
    EXPECT_LT(fringe_chroma(reduced), 0.6 * fringe_chroma(source));
    // Away from the edge every pixel is left exactly as it was.
    for (int y = 0; y < source.height; ++y)
      for (int x : {0, 5, 58, 63})
        for (int c = 0; c < 4; ++c) ASSERT_EQ(reduced.at(x, y)[c], source.at(x, y)[c]) << x << "," << y;
    set(*instance, {{"cameraCAReductionAmount", "0"}});
    EXPECT_EQ(render(*instance, source, mode).pixels, source.pixels);
  }
}

}  // namespace
}  // namespace velumbra::ofx::testing
