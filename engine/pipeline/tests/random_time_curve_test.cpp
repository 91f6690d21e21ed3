#include "engine/pipeline/random_time_curve.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace velumbra {
namespace {

// Seeds 100, 101, ... and counts how many key sets were drawn.
struct Seeds {
  int drawn = 0;
  CurveSeedSource source() {
    return [this] { return uint32_t(100 + drawn++); };
  }
};

// The keys a seed gives: base, length - 1 draws in [min, max], base.
std::vector<float> keys_of(uint32_t seed, float min, float max, float base, int length) {
  std::mt19937 engine(seed);
  std::vector<float> keys{base};
  for (int i = 1; i < length; ++i) keys.push_back(min + (max - min) * (float(engine()) * 0x1p-32f));
  keys.push_back(base);
  return keys;
}

TEST(RandomTimeCurve, RunsThroughItsKeysAndReturnsToTheBase) {
  Seeds seeds;
  RandomTimeCurve curve(-1.0f, 1.0f, 0.25f, 3, 4, RandomTimeCurve::uniform, seeds.source());
  const std::vector<float> keys = keys_of(100, -1.0f, 1.0f, 0.25f, 4);
  for (int step = 0; step < 12; ++step) {
    const float a = keys[step / 3], b = keys[step / 3 + 1];
    EXPECT_FLOAT_EQ(curve.get_next_value(), a + (b - a) * float(step % 3) / 3.0f) << "call " << step + 1;
  }
  EXPECT_EQ(seeds.drawn, 1);
  // The cycle ended approaching the base, so the fresh cycle starts where the old one was heading.
  EXPECT_EQ(curve.get_next_value(), 0.25f);
  EXPECT_EQ(seeds.drawn, 2);
  const std::vector<float> next = keys_of(101, -1.0f, 1.0f, 0.25f, 4);
  EXPECT_FLOAT_EQ(curve.get_next_value(), 0.25f + (next[1] - 0.25f) / 3.0f);
}

TEST(RandomTimeCurve, SetKeepsOrRedrawsTheKeys) {
  struct Case {
    const char* name;
    float min, max;
    int period, length;
    bool redrawn;
  };
  const Case cases[] = {
      {"unchanged", -1, 1, 3, 4, false},
      {"period", -1, 1, 2, 4, true},
      {"length", -1, 1, 3, 5, true},
      {"bounds", -2, 2, 3, 4, true},
      {"period 0 is period 1", -1, 1, 0, 4, true},
      {"length below 1 is length 1", -1, 1, 3, -7, true},
      {"a huge cycle is cut, not allocated", -1, 1, 1 << 30, 1 << 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Seeds seeds;
    RandomTimeCurve curve(-1.0f, 1.0f, 0.0f, 3, 4, RandomTimeCurve::uniform, seeds.source());
    curve.get_next_value();
    curve.get_next_value();
    curve.set(c.min, c.max, c.period, c.length);
    EXPECT_EQ(curve.get_min(), c.min);
    EXPECT_EQ(curve.get_max(), c.max);
    const float value = curve.get_next_value();
    EXPECT_EQ(seeds.drawn, c.redrawn ? 2 : 1);
    EXPECT_EQ(curve.get_step(), c.redrawn ? 1 : 3);
    if (c.redrawn) {
      EXPECT_EQ(value, 0.0f);  // a new cycle starts at the base
    }
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(std::isfinite(curve.get_next_value()));
  }
}

TEST(RandomTimeCurve, PeriodAndLengthBelowOneCountAsOne) {
  Seeds seeds;
  RandomTimeCurve curve(-1.0f, 1.0f, 0.5f, 0, 0, RandomTimeCurve::uniform, seeds.source());
  // One segment from base to base: every call is a new cycle at the base.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(curve.get_next_value(), 0.5f);
  EXPECT_EQ(seeds.drawn, 3);
}

}  // namespace
}  // namespace velumbra
