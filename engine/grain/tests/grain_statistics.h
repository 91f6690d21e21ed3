#pragma once
// Test support: how the grain tests measure grain. A plane is one channel of a rendered frame;
// the measures are the ones by which one judges film grain: strength, correlation, size and
// spectrum.

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace velumbra::testing {

// One channel of an image, row-major.
struct Plane {
  int width = 0, height = 0;
  std::vector<double> v;
  double at(int x, int y) const { return v[size_t(x) + size_t(width) * size_t(y)]; }
};

inline double mean(const std::vector<double>& v) { return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size()); }

inline double deviation(const std::vector<double>& v) {
  const double m = mean(v);
  double s = 0;
  for (double x : v) s += (x - m) * (x - m);
  return std::sqrt(s / double(v.size()));
}

inline double correlation(const std::vector<double>& a, const std::vector<double>& b) {
  const double ma = mean(a), mb = mean(b);
  double ab = 0, aa = 0, bb = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ab += (a[i] - ma) * (b[i] - mb);
    aa += (a[i] - ma) * (a[i] - ma);
    bb += (b[i] - mb) * (b[i] - mb);
  }
  return ab / std::sqrt(aa * bb);
}

// The correlation of the plane with itself shifted by (dx, dy), over the overlap.
inline double autocorrelation(const Plane& p, int dx, int dy) {
  std::vector<double> a, b;
  for (int y = 0; y + dy < p.height; ++y)
    for (int x = std::max(0, -dx); x < p.width && x + dx < p.width; ++x) {
      a.push_back(p.at(x, y));
      b.push_back(p.at(x + dx, y + dy));
    }
  return correlation(a, b);
}

// The smallest horizontal lag at which the grain decorrelates below one half.
inline double correlation_length(const Plane& p) {
  double previous = 1.0;
  for (int lag = 1; lag < p.width / 2; ++lag) {
    const double r = 0.5 * (autocorrelation(p, lag, 0) + autocorrelation(p, 0, lag));
    if (r < 0.5) return lag - 1 + (previous - 0.5) / (previous - r);
    previous = r;
  }
  return p.width / 2;
}

// The power spectrum of a square plane, as rings of integer radius.
struct Spectrum {
  cv::Mat power;
  std::vector<double> ring_mean;
};

inline Spectrum spectrum(const Plane& p) {
  cv::Mat image(p.height, p.width, CV_64F);
  const double m = mean(p.v);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) image.at<double>(y, x) = p.at(x, y) - m;
  cv::Mat transform;
  cv::dft(image, transform, cv::DFT_COMPLEX_OUTPUT);
  Spectrum s;
  s.power = cv::Mat(p.height, p.width, CV_64F);
  std::vector<double> sum(p.width, 0.0);
  std::vector<int> count(p.width, 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const auto z = transform.at<cv::Vec2d>(y, x);
      const double power = z[0] * z[0] + z[1] * z[1];
      s.power.at<double>(y, x) = power;
      const int fx = x <= p.width / 2 ? x : x - p.width, fy = y <= p.height / 2 ? y : y - p.height;
      const int r = int(std::lround(std::hypot(fx, fy)));
      sum[r] += power;
      ++count[r];
    }
  for (size_t r = 0; r < sum.size(); ++r) s.ring_mean.push_back(count[r] ? sum[r] / count[r] : 0.0);
  return s;
}

}  // namespace velumbra::testing
