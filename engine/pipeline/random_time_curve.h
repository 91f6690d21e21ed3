#pragma once
// A value that drifts from call to call: a piecewise-linear curve through random keys in
// [min, max], one key every `period` calls, `length` segments per cycle. Each cycle starts and ends
// at the base value, so the drift runs on without a jump when a cycle ends and new keys are drawn.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <shared_mutex>
#include <vector>

namespace velumbra {

class RandomTimeCurveProtocol {
 public:
  virtual float get_min() const = 0;
  virtual float get_max() const = 0;
  virtual void set(float min, float max, int period, int length) = 0;
  // The value at the current step; advances the step.
  virtual float get_next_value() const = 0;
  virtual ~RandomTimeCurveProtocol() = default;
};

// Where a fresh set of keys takes its seed; empty: one value of the random device "/dev/urandom".
using CurveSeedSource = std::function<uint32_t()>;

// Segments per cycle beyond which a preset's length is cut: a key set is length + 1 floats.
inline constexpr int kMaxCurveLength = 1 << 16;

template <typename Distribution>
class RandomTimeCurveImpl final : public RandomTimeCurveProtocol {
 public:
  // Period and length below 1 count as 1, lengths above kMaxCurveLength as that.
  RandomTimeCurveImpl(float min, float max, float base, int period, int length, CurveSeedSource seed_source)
      : min_(min),
        max_(max),
        base_(base),
        period_(std::max(period, 1)),
        length_(std::clamp(length, 1, kMaxCurveLength)),
        seed_source_(std::move(seed_source)) {}

  float get_min() const override { return min_; }
  float get_max() const override { return max_; }

  // New bounds, period or length draw new keys at the next step; the same ones keep the curve as it is.
  void set(float min, float max, int period, int length) override {
    std::unique_lock lock(mutex_);
    period = std::max(period, 1);
    length = std::clamp(length, 1, kMaxCurveLength);
    if (min == min_ && max == max_ && period == period_ && length == length_) return;
    min_ = min;
    max_ = max;
    period_ = period;
    length_ = length;
    keys_.clear();
  }

  float get_next_value() const override {
    std::unique_lock lock(mutex_);
    const int64_t total = int64_t(period_) * length_;
    if (step_ == 0 || step_ >= total || keys_.empty()) make_keys();
    if (step_ != 0 && step_ % period_ == 0) segment_ += period_;
    const float a = keys_[size_t(segment_ / period_)];
    const float b = keys_[size_t(segment_ / period_) + 1];
    const float t = float(step_ - segment_) / float(period_);
    ++step_;
    return a + (b - a) * t;
  }

  int64_t get_step() const {
    std::shared_lock lock(mutex_);
    return step_;
  }

 private:
  // Only the keys are stored (one per period), the first and the last being the base.
  void make_keys() const {
    const uint32_t seed = seed_source_ ? seed_source_() : std::random_device("/dev/urandom")();
    std::mt19937 engine(seed);
    const float min = min_, max = max_;
    keys_.assign(size_t(length_) + 1, base_);
    for (int i = 1; i < length_; ++i) {
      // As uniform_real_distribution<float> draws, without its precondition min <= max.
      keys_[size_t(i)] = min + (max - min) * (float(engine()) * 0x1p-32f);
    }
    step_ = 0;
    segment_ = 0;
  }

  // Read without the lock by get_min and get_max while another thread may set them.
  std::atomic<float> min_;
  std::atomic<float> max_;
  float base_;
  int period_;
  int length_;
  CurveSeedSource seed_source_;
  mutable int64_t step_ = 0;
  mutable int64_t segment_ = 0;
  mutable std::vector<float> keys_;
  mutable std::shared_mutex mutex_;
};

class RandomTimeCurve final : public RandomTimeCurveProtocol {
 public:
  enum DistributionType { uniform = 0 };  // the only distribution there is

  RandomTimeCurve(float min, float max, float base, int period, int length, DistributionType type,
                  CurveSeedSource seed_source = {})
      : impl_(std::make_shared<Impl>(min, max, base, period, length, std::move(seed_source))) {
    (void)type;
  }

  float get_min() const override { return impl_->get_min(); }
  float get_max() const override { return impl_->get_max(); }
  void set(float min, float max, int period, int length) override { impl_->set(min, max, period, length); }
  float get_next_value() const override { return impl_->get_next_value(); }
  // Values returned since the keys were drawn.
  int64_t get_step() const { return impl_->get_step(); }

 private:
  using Impl = RandomTimeCurveImpl<std::uniform_real_distribution<float>>;
  std::shared_ptr<Impl> impl_;
};

}  // namespace velumbra
