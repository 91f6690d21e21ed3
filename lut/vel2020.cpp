#include "lut/vel2020.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace velumbra::ocio::VEL2020 {

namespace {

constexpr size_t kKnots = 8;

// A grey curve's fixed points (input, output), rising strictly in both. Five come from the
// forward LUT's grey axis and three from the inverse LUT's, read backwards (the inverse maps the
// output back to the input). Green and blue share one curve; red differs at mid grey.
struct Knots {
  std::array<double, kKnots> x, y;
};

Knots grey_knots(size_t channel) {
  const double mid = channel == 0 ? 0.673381 : 0.673365;
  return {{0.0, 0.104952, 0.25, 0.5, mid, 0.75, 0.993133, 1.0},
          {0.093874, 0.25, 0.356146, 0.448569, 0.5, 0.524758, 0.75, 0.784588}};
}

// A monotone piecewise-cubic (Fritsch-Carlson) curve through the knots: Hermite segments whose
// tangents are the weighted harmonic means of the neighbouring slopes, so it never overshoots and
// rises wherever the knots do, which makes it invertible.
class MonotoneCurve {
 public:
  explicit MonotoneCurve(const Knots& knots) : k_(knots) {
    std::array<double, kKnots - 1> h, slope;
    for (size_t i = 0; i + 1 < kKnots; ++i) {
      h[i] = k_.x[i + 1] - k_.x[i];
      slope[i] = (k_.y[i + 1] - k_.y[i]) / h[i];
    }
    tangent_.front() = slope.front();
    tangent_.back() = slope.back();
    for (size_t i = 1; i + 1 < kKnots; ++i) {
      const double w1 = 2 * h[i] + h[i - 1], w2 = h[i] + 2 * h[i - 1];
      tangent_[i] = (w1 + w2) / (w1 / slope[i - 1] + w2 / slope[i]);
    }
  }

  // The curve at x, x clamped to the knots' range.
  double operator()(double x) const {
    x = std::clamp(x, k_.x.front(), k_.x.back());
    const size_t i = segment(k_.x, x);
    const double h = k_.x[i + 1] - k_.x[i], t = (x - k_.x[i]) / h;
    return hermite(i, h, t);
  }

  // The x whose value is y, clipped to the knots' input range (0 to 1).
  double inverse(double y) const {
    if (y <= k_.y.front()) return k_.x.front();
    if (y >= k_.y.back()) return k_.x.back();
    const size_t i = segment(k_.y, y);
    const double h = k_.x[i + 1] - k_.x[i];
    double low = 0, high = 1;  // the segment rises, so bisection on t converges to the one root
    for (int step = 0; step < 60; ++step) {
      const double mid = 0.5 * (low + high);
      (hermite(i, h, mid) < y ? low : high) = mid;
    }
    return k_.x[i] + 0.5 * (low + high) * h;
  }

 private:
  // The segment [v[i], v[i + 1]] that holds value (v rising).
  static size_t segment(const std::array<double, kKnots>& v, double value) {
    const auto upper = std::upper_bound(v.begin() + 1, v.end() - 1, value);
    return size_t(upper - v.begin()) - 1;
  }

  double hermite(size_t i, double h, double t) const {
    const double t2 = t * t, t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * k_.y[i] + (t3 - 2 * t2 + t) * h * tangent_[i] + (-2 * t3 + 3 * t2) * k_.y[i + 1] +
           (t3 - t2) * h * tangent_[i + 1];
  }

  Knots k_;
  std::array<double, kKnots> tangent_{};
};

// One grid: each channel's curve (or its inverse) at the 65 axis values, combined per point.
std::vector<float> make_grid(bool inverse) {
  std::array<std::array<float, lut_size>, 3> axis;
  for (size_t channel = 0; channel < 3; ++channel) {
    const MonotoneCurve curve(grey_knots(channel));
    for (size_t i = 0; i < lut_size; ++i) {
      const double v = double(i) / double(lut_size - 1);
      axis[channel][i] = float(inverse ? curve.inverse(v) : curve(v));
    }
  }
  std::vector<float> grid;
  grid.reserve(lut_size * lut_size * lut_size * lut_channels);
  for (size_t b = 0; b < lut_size; ++b)
    for (size_t g = 0; g < lut_size; ++g)
      for (size_t r = 0; r < lut_size; ++r) grid.insert(grid.end(), {axis[0][r], axis[1][g], axis[2][b], 1.0f});
  return grid;
}

_VLBR_StreamSpace_::LutParams block_of(const std::vector<float>& grid) {
  return {true, uint32_t(lut_size), uint32_t(lut_channels), grid.data()};
}

}  // namespace

namespace forward::lut {
const _VLBR_StreamSpace_::LutParams& params() {
  static const std::vector<float> grid = make_grid(false);
  static const _VLBR_StreamSpace_::LutParams block = block_of(grid);
  return block;
}
}  // namespace forward::lut

namespace inverse::lut {
const _VLBR_StreamSpace_::LutParams& params() {
  static const std::vector<float> grid = make_grid(true);
  static const _VLBR_StreamSpace_::LutParams block = block_of(grid);
  return block;
}
}  // namespace inverse::lut

}  // namespace velumbra::ocio::VEL2020
