// What a host sees of the input context: its table in page order under each mask, the source
// list the host offers (a string choice of fixed ids, a plain choice on a host without string
// choices), and a host that offers no camera profiles.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ofx/plugin/tests/context_host.h"
#include "ofxImageEffect.h"

namespace velumbra::ofx::testing {
namespace {

constexpr const char* input_bundle = VELUMBRA_INPUT_BUNDLE;
constexpr const char* defringe_bundle = VELUMBRA_INPUT_DEFRINGE_BUNDLE;
using InputDescribeTest = BundleHostTest<&input_bundle>;
using DefringeDescribeTest = BundleHostTest<&defringe_bundle>;

// Loaded by a host that names itself as DaVinci Resolve 15, which hands over no camera-original frames.
class ResolveDescribeTest : public BundleHostTest<&input_bundle> {
 protected:
  static void SetUpTestSuite() {
    host::HostOptions options;
    options.name = "DaVinciResolve";
    options.version = {15, 2, 0};
    start(input_bundle, options);
  }
};

bool string_choices() { return host_standard != host::Standard::plain_1_4; }

std::vector<std::string> declared_names(const host::Effect& effect) {
  std::vector<std::string> names;
  for (const auto& param : effect.params().params())
    if (param->type() != kOfxParamTypePage) names.push_back(param->name());
  return names;
}

const host::Param& param_of(const host::Effect& effect, const char* name) {
  const host::Param* param = effect.params().find(name);
  if (!param) throw std::runtime_error(std::string("no parameter ") + name);
  return *param;
}

int int_property(const host::Effect& effect, const char* name, const char* property) {
  return param_of(effect, name).props().get_int(property);
}

// The source options as the host shows them, and the ids it keeps where it has string choices.
void expect_sources(const host::Effect& effect, const std::vector<std::string>& ids,
                    const std::vector<std::string>& labels) {
  const host::PropertySet& source = param_of(effect, "inputSource").props();
  EXPECT_EQ(source.get_strings(kOfxParamPropChoiceOption), labels);
  if (string_choices()) {
    EXPECT_EQ(source.get_strings(kOfxParamPropChoiceEnum), ids);
    EXPECT_EQ(source.get_string(kOfxParamPropDefault), "rec_709_g22");
  } else {
    EXPECT_EQ(source.get_int(kOfxParamPropDefault), 0);
  }
}

TEST_F(InputDescribeTest, DeclaresTheTableInPageOrder) {
  const host::Effect& effect = described();
  EXPECT_EQ(declared_names(effect),
            (std::vector<std::string>{"inputGroup", "inputSource", "inputVendor", "inputModel", "inputFormat",
                                      "cameraDownloadButton", "cameraExposureComp", "cameraCAReductionAmount",
                                      "cameraCAReductionDetails", "inputEnabled", "inputVendorId", "inputModelId",
                                      "inputFormatId"}));
  const char* source_type = string_choices() ? kOfxParamTypeStrChoice : kOfxParamTypeChoice;
  const ParamExpectation expected[] = {
      {"inputGroup", kOfxParamTypeGroup, {"Input", "Input", "Processing Input Timeline"}, "Input", {}, {}, {}},
      {"inputSource", source_type, same("Source"), "Choose Source Stream", {}, {}, {}},
      {"inputVendor", kOfxParamTypeChoice, same("Vendor"), "Choose Camera Vendor", 0, {}, {}},
      {"inputModel", kOfxParamTypeChoice, same("Camera"), "Choose Camera Model", 0, {}, {}},
      {"inputFormat", kOfxParamTypeChoice, same("Format"), "Choose Model Stream Format", 0, {}, {}},
      // Shown only while the catalogue holds no camera.
      {"cameraDownloadButton", kOfxParamTypePushButton, same("Download Profiles"), "", {}, {}, {}, true},
      // Quarter steps of a slider whose ±3 is ±0.75 stop.
      {"cameraExposureComp", kOfxParamTypeDouble, same("Exposure Comp."), "Camera Exposure Compensation", 0,
       {{-3, 3}}, 0.25},
      {"cameraCAReductionAmount", kOfxParamTypeDouble, same("Defringe"),
       "Apply Purple Defringe (Chromatic Aberrations Reduction)", 50, {{0, 100}}, 1},
      {"cameraCAReductionDetails", kOfxParamTypeDouble, same("Defringe Radius"),
       "Apply Purple Defringe (Chromatic Aberrations Details)", 50, {{0, 100}}, 1},
      // Off unless the second mask has the defringe bit.
      {"inputEnabled", kOfxParamTypeBoolean, same("Defringe Enabled"), "", 0, {}, {}},
      {"inputVendorId", kOfxParamTypeString, {}, "", {}, {}, {}, true},
      {"inputModelId", kOfxParamTypeString, {}, "", {}, {}, {}, true},
      {"inputFormatId", kOfxParamTypeString, {}, "", {}, {}, {}, true},
  };
  for (const ParamExpectation& e : expected) {
    SCOPED_TRACE(e.name);
    expect_param(param_of(effect, e.name), e);
    EXPECT_EQ(param_of(effect, e.name).props().get_string(kOfxParamPropParent),
              e.type == std::string(kOfxParamTypeGroup) ? "" : "inputGroup");
  }
  expect_sources(effect, {"rec_709_g22", "rec_2020_g22", "camera"}, {"Rec.709", "Rec.2020", "Choose Camera"});

  // The source and the ids are kept with the project, the run-time lists are not; none animates.
  struct Keeping {
    const char* name;
    int persistent;
  };
  const Keeping keeping[] = {{"inputSource", 1},   {"inputVendor", 0},  {"inputModel", 0}, {"inputFormat", 0},
                             {"inputVendorId", 1}, {"inputModelId", 1}, {"inputFormatId", 1}};
  for (const Keeping& k : keeping) {
    EXPECT_EQ(int_property(effect, k.name, kOfxParamPropPersistant), k.persistent) << k.name;
    EXPECT_EQ(int_property(effect, k.name, kOfxParamPropAnimates), 0) << k.name;
  }
  for (const char* name : {"inputVendor", "inputModel", "inputFormat"})
    EXPECT_EQ(int_property(effect, name, kOfxParamPropEnabled), 1) << name;
}

// No catalogue in this process's storage folder: the camera source offers the download.
TEST_F(InputDescribeTest, CameraWithoutCatalogueOffersTheDownload) {
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  const host::Effect& effect = instance->effect();
  EXPECT_EQ(int_property(effect, "cameraDownloadButton", kOfxParamPropSecret), 1);
  set(*instance, {{"inputSource", "Choose Camera"}});
  EXPECT_EQ(int_property(effect, "cameraDownloadButton", kOfxParamPropSecret), 0);
  EXPECT_EQ(int_property(effect, "inputVendor", kOfxParamPropEnabled), 1);
  EXPECT_EQ(int_property(effect, "inputModel", kOfxParamPropEnabled), 0);
  EXPECT_EQ(int_property(effect, "inputFormat", kOfxParamPropEnabled), 0);
  // Shown, but without a profile there is nothing to trim.
  EXPECT_EQ(int_property(effect, "cameraExposureComp", kOfxParamPropSecret), 0);
  EXPECT_EQ(int_property(effect, "cameraExposureComp", kOfxParamPropEnabled), 0);
  set(*instance, {{"inputSource", "Rec.709"}});
  EXPECT_EQ(int_property(effect, "cameraDownloadButton", kOfxParamPropSecret), 1);
  EXPECT_EQ(int_property(effect, "cameraExposureComp", kOfxParamPropSecret), 1);
}

TEST_F(DefringeDescribeTest, DeclaresTheDefringeBlockAloneSwitchedOn) {
  const host::Effect& effect = described();
  EXPECT_EQ(declared_names(effect),
            (std::vector<std::string>{"inputGroup", "cameraCAReductionAmount", "cameraCAReductionDetails",
                                      "inputEnabled", "inputVendorId", "inputModelId", "inputFormatId"}));
  expect_defaults(effect, {{"inputEnabled", 1}, {"cameraCAReductionAmount", 50}});
}

TEST_F(ResolveDescribeTest, OffersNoCameraAndDeclaresItsSelectorsDisabled) {
  const host::Effect& effect = described();
  expect_sources(effect, {"rec_709_g22", "rec_2020_g22"}, {"Rec.709", "Rec.2020"});
  for (const char* name : {"inputVendor", "inputModel", "inputFormat"})
    EXPECT_EQ(int_property(effect, name, kOfxParamPropEnabled), 0) << name;
  EXPECT_EQ(param_of(effect, "inputVendor").props().get_string(kOfxParamPropHint),
            "This version does not support camera vendors...");
  EXPECT_EQ(param_of(effect, "inputModel").props().get_string(kOfxParamPropHint), "Choose Camera Model");

  // An instance starts on Rec.709 with the selectors empty and disabled.
  auto instance = make_instance();
  ASSERT_TRUE(instance);
  for (const char* name : {"inputVendor", "inputModel", "inputFormat"}) {
    const host::PropertySet& props = param_of(instance->effect(), name).props();
    EXPECT_EQ(props.get_strings(kOfxParamPropChoiceOption), std::vector<std::string>{"Select..."}) << name;
    EXPECT_EQ(props.get_int(kOfxParamPropEnabled), 0) << name;
  }
}

}  // namespace
}  // namespace velumbra::ofx::testing
