// Every kind of effect context in one instance: a bundle selecting every bit of the first mask and
// one without halation's blue compensation and the blur context. The page holds each context's
// groups in the describe order, the vignette centre's overlay is attached, and an instance holding
// all of them renders on the CPU and through OpenCL (with the blur context, as the plain blur).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ofx/plugin/contexts/bloom_context.h"
#include "ofx/plugin/contexts/blur_context.h"
#include "ofx/plugin/contexts/export_context.h"
#include "ofx/plugin/contexts/false_color_context.h"
#include "ofx/plugin/contexts/film_breath_context.h"
#include "ofx/plugin/contexts/film_expand_context.h"
#include "ofx/plugin/contexts/film_print_context.h"
#include "ofx/plugin/contexts/film_profile_context.h"
#include "ofx/plugin/contexts/gate_weave_context.h"
#include "ofx/plugin/contexts/grain_context.h"
#include "ofx/plugin/contexts/halation_context.h"
#include "ofx/plugin/contexts/input_context.h"
#include "ofx/plugin/contexts/output_context.h"
#include "ofx/plugin/contexts/vignette_context.h"
#include "ofx/plugin/tests/context_host.h"
#include "ofxImageEffect.h"

namespace velumbra::ofx::testing {
namespace {

// The order the contexts describe themselves in, which is the order of their groups on the page.
const table::Table* const describe_order[] = {
    &InputContext::table(),      &FilmProfileContext::table(), &FilmExpandContext::table(),
    &FilmPrintContext::table(),  &GrainContext::table(),       &HalationContext::table(),
    &BloomContext::table(),      &VignetteContext::table(),    &FilmBreathContext::table(),
    &GateWeaveContext::table(),  &FalseColorContext::table(),  &OutputContext::table(),
    &ExportContext::table(),     &BlurContext::table()};

constexpr const char* all_bundle = VELUMBRA_ALL_BUNDLE;
constexpr const char* all_but_bundle = VELUMBRA_ALL_BUT_BLUE_COMP_AND_BLUR_BUNDLE;

template <const char* const* Bundle>
class AllKindsTest : public BundleHostTest<Bundle> {
 protected:
  using BundleHostTest<Bundle>::plugin_;
  using BundleHostTest<Bundle>::described;
  using BundleHostTest<Bundle>::make_instance;
  using BundleHostTest<Bundle>::set;
  using BundleHostTest<Bundle>::messages;

  // The groups the bundle declares, in declaration order.
  std::vector<std::string> declared_groups() {
    std::vector<std::string> names;
    for (const auto& param : described().params().params())
      if (param->type() == kOfxParamTypeGroup) names.push_back(param->name());
    return names;
  }

  // Each context's groups that the bundle declares, contexts in the describe order.
  std::vector<std::string> groups_in_describe_order() {
    const host::Effect& effect = described();
    std::vector<std::string> names;
    for (const table::Table* t : describe_order)
      for (const table::ParamGroup& group : t->groups)
        if (effect.params().find(std::string(group.name))) names.emplace_back(group.name);
    return names;
  }

  void expect_groups_in_describe_order(size_t contexts) {
    const std::vector<std::string> declared = declared_groups();
    EXPECT_EQ(declared, groups_in_describe_order());
    // Every selected context declared at least one group.
    size_t with_groups = 0;
    for (const table::Table* t : describe_order)
      for (const table::ParamGroup& group : t->groups)
        if (std::find(declared.begin(), declared.end(), group.name) != declared.end()) {
          ++with_groups;
          break;
        }
    EXPECT_EQ(with_groups, contexts);
  }

  bool overlay_attached() {
    return plugin_->descriptor().props().get_pointer(kOfxImageEffectPluginPropOverlayInteractV1) != nullptr;
  }

  // Every mode renders a finite frame that keeps the source's alpha. On the film road, grain on (the
  // default) moves the colours and grain off leaves them within the neutral passes' rounding; with
  // the blur context the effect is a plain blur, its Enable off by default: a copy either way.
  void expect_renders(bool film_road) {
    const Frame source = gradient(96, 54);
    for (RenderMode mode : render_modes()) {
      SCOPED_TRACE(mode == RenderMode::cpu ? "cpu" : "opencl");
      for (const bool grain : {true, false}) {
        SCOPED_TRACE(grain ? "grain on" : "grain off");
        auto instance = make_instance();
        ASSERT_TRUE(instance);
        if (!grain) set(*instance, {{"grainEnabled", "false"}});
        auto frame = instance->render(source, {0, mode});
        ASSERT_TRUE(frame) << frame.error().message() << messages();
        double largest = 0;
        for (size_t i = 0; i < source.pixels.size(); ++i) {
          ASSERT_TRUE(std::isfinite(frame->pixels[i])) << i;
          if (i % 4 == 3) {
            ASSERT_EQ(frame->pixels[i], source.pixels[i]) << "alpha at " << i;
          } else {
            largest = std::max(largest, double(std::abs(frame->pixels[i] - source.pixels[i])));
          }
        }
        if (!film_road) {
          EXPECT_EQ(largest, 0.0);
        } else if (grain) {
          EXPECT_GT(largest, 1e-3);
        } else {
          EXPECT_LT(largest, 1e-5);
        }
      }
    }
  }
};

using AllKinds = AllKindsTest<&all_bundle>;
using AllKindsButBlueCompAndBlur = AllKindsTest<&all_but_bundle>;

TEST_F(AllKinds, GroupsFollowTheDescribeOrderAndTheOverlayIsAttached) {
  expect_groups_in_describe_order(std::size(describe_order));
  EXPECT_TRUE(overlay_attached());
}

TEST_F(AllKindsButBlueCompAndBlur, GroupsFollowTheDescribeOrderAndTheOverlayIsAttached) {
  expect_groups_in_describe_order(std::size(describe_order) - 1);
  EXPECT_TRUE(overlay_attached());
  const host::Effect& effect = described();
  EXPECT_FALSE(effect.params().find(std::string(BlurContext::table().groups.front().name)));
}

TEST_F(AllKinds, AnInstanceOfEveryContextRendersAsTheBlur) { expect_renders(false); }

TEST_F(AllKindsButBlueCompAndBlur, AnInstanceOfEveryContextButBlurRendersTheFilm) { expect_renders(true); }

}  // namespace
}  // namespace velumbra::ofx::testing
