// The film stock reaching the frame through the project's host, grain off: the chosen stock's LUT
// while the stage is on and a copy while it is off, Push/Pull blending towards the pulled or
// pushed LUT, and the same stock after the catalogue moved it, reopened or not.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ofx/plugin/tests/film_host.h"

namespace velumbra::ofx::testing {
namespace {

using Edits = std::vector<std::pair<std::string, std::string>>;

constexpr const char* standard_id = "kodak-vision3-250d";
constexpr int width = 16, height = 8;
// Grid point 6 of the fixtures' 16-point LUTs, so a lookup reads one grid value.
constexpr float grey = 0.4f;

// What an identity LUT with `red` added to red gives the grey: 8-bit LUT images keep their
// decoded levels (level / 256).
double through(int red) { return std::min(std::round(double(grey) * 255) + red, 255.0) / 256.0; }

class FilmRenderTest : public FilmHostTest {
 protected:
  std::unique_ptr<host::Instance> film(const Edits& edits) {
    auto instance = make_instance();
    if (!instance) return nullptr;
    set(*instance, {{"grainEnabled", "false"}});
    set(*instance, edits);
    return instance;
  }
  Frame render(host::Instance& instance, RenderMode mode) {
    auto frame = instance.render(source_, {0, mode});
    EXPECT_TRUE(frame) << frame.error().message() << messages();
    return frame ? *frame : Frame{};
  }
  // Red and green of the middle pixel: every pixel of the flat frame takes the same lookup.
  static std::pair<double, double> red_green(const Frame& frame) {
    const float* p = const_cast<Frame&>(frame).at(width / 2, height / 2);
    return {p[0], p[1]};
  }

  const Frame source_ = flat(width, height, grey);
};

TEST_F(FilmRenderTest, TheChosenStockAppliesItsLutOnlyWhileEnabled) {
  add_stock("agfa-vista-200", {30});
  add_stock(standard_id, {80});
  for (RenderMode mode : render_modes()) {
    SCOPED_TRACE(mode == RenderMode::cpu ? "cpu" : "opencl");
    auto instance = film({});
    ASSERT_TRUE(instance);
    const Frame standard = render(*instance, mode);
    EXPECT_NEAR(red_green(standard).first, through(80), 1e-3) << "the default stock";
    EXPECT_NEAR(red_green(standard).second, through(0), 1e-3);
    set(*instance, {{"profileList", "agfa-vista-200 caption"}});
    EXPECT_NEAR(red_green(render(*instance, mode)).first, through(30), 1e-3);
    set(*instance, {{"profileEnabled", "false"}});
    EXPECT_EQ(render(*instance, mode).pixels, source_.pixels);
  }
  EXPECT_EQ(messages(), "");
}

// The list shows "Update Profiles" until it is rebuilt, and the frame shows no stock either.
TEST_F(FilmRenderTest, AnInstanceMadeOnAnEmptyCatalogueTakesAStockOnceItsListIsRebuilt) {
  auto instance = film({});
  ASSERT_TRUE(instance);
  add_stock(standard_id, {80});
  EXPECT_EQ(render(*instance, RenderMode::cpu).pixels, source_.pixels);
  auto reopened = plugin_->reopen_instance(*instance);
  ASSERT_TRUE(reopened) << reopened.error().message();
  EXPECT_NEAR(red_green(render(**reopened, RenderMode::cpu)).first, through(80), 1e-3);
}

TEST_F(FilmRenderTest, PushPullBlendsTowardsThePulledOrPushedLut) {
  constexpr int rated = 80, pulled = 20, pushed = 120;
  add_stock(standard_id, {rated, pulled, pushed});
  for (RenderMode mode : render_modes()) {
    for (double iso : {-2.0, -0.5, 0.0, 0.5, 2.0}) {
      SCOPED_TRACE(std::to_string(iso) + (mode == RenderMode::cpu ? " cpu" : " opencl"));
      auto instance = film({{"indexISO", std::to_string(iso)}});
      ASSERT_TRUE(instance);
      // The rated LUT's weight falls off as a Gaussian of the index; the rest is the pulled or pushed LUT's.
      const double weight = std::exp(-0.5 * (2 * iso) * (2 * iso));
      const double expected = weight * through(rated) + (1 - weight) * through(iso < 0 ? pulled : pushed);
      EXPECT_NEAR(red_green(render(*instance, mode)).first, expected, 1e-3);
    }
  }
}

TEST_F(FilmRenderTest, TheStockStaysWhenTheCatalogueMovesIt) {
  add_stock(standard_id, {80});
  add_stock("zz-film", {30});
  auto instance = film({{"profileList", "zz-film caption"}});
  ASSERT_TRUE(instance);
  ASSERT_NEAR(red_green(render(*instance, RenderMode::cpu)).first, through(30), 1e-3);

  // Another application lists a stock first: the instance's place now holds the default stock.
  add_stock("aaa-film", {0});
  EXPECT_NEAR(red_green(render(*instance, RenderMode::cpu)).first, through(30), 1e-3) << "before any refresh";
  auto reopened = plugin_->reopen_instance(*instance);
  ASSERT_TRUE(reopened) << reopened.error().message();
  EXPECT_NEAR(red_green(render(**reopened, RenderMode::cpu)).first, through(30), 1e-3) << "reopened";

  // Withdrawn from the catalogue: its place holds no stock, and the one the instance had stays.
  withdraw("zz-film", 2);
  EXPECT_NEAR(red_green(render(**reopened, RenderMode::cpu)).first, through(30), 1e-3) << "withdrawn";
  // Reopened while the catalogue lists it no more: no other stock stands in for it.
  auto without = plugin_->reopen_instance(**reopened);
  ASSERT_TRUE(without) << without.error().message();
  EXPECT_EQ(render(**without, RenderMode::cpu).pixels, source_.pixels);
}

}  // namespace
}  // namespace velumbra::ofx::testing
