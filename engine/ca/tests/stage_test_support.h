#pragma once
// Test support for the multi-pass film-look stages (chromatic-aberration reduction, halation,
// bloom): finding dispatches by function, checking their order, and small frames.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/look/tests/look_test_support.h"
#include "gpu/testing/dispatch_recorder.h"

namespace velumbra::testing {

// The recorded dispatches of one function, in order.
inline std::vector<const Dispatch*> named(const DispatchRecorder& recorder, const std::string& function) {
  std::vector<const Dispatch*> found;
  for (const Dispatch& d : recorder.dispatches())
    if (d.function == function) found.push_back(&d);
  return found;
}

// The one recorded dispatch of `function`; fails the test (and returns the first) when there are
// none or several.
inline const Dispatch& one(const DispatchRecorder& recorder, const std::string& function) {
  const auto found = named(recorder, function);
  if (found.size() != 1) throw std::logic_error(function + " dispatched " + std::to_string(found.size()) + " times");
  return *found.front();
}

// Whether `expected` occurs in the recorded names in this order (other dispatches may come between).
inline ::testing::AssertionResult runs_in_order(const DispatchRecorder& recorder,
                                                const std::vector<std::string>& expected) {
  const auto names = recorder.names();
  auto at = names.begin();
  for (const std::string& name : expected) {
    at = std::find(at, names.end(), name);
    if (at == names.end()) return ::testing::AssertionFailure() << name << " missing or out of order";
    ++at;
  }
  return ::testing::AssertionSuccess();
}

inline CommandEncoder::Size grid(size_t width, size_t height) { return {width, height, 1}; }

// A frame of one colour.
inline std::vector<float> flat_frame(size_t width, size_t height, Rgba colour) {
  return flatten(std::vector<Rgba>(width * height, colour));
}

// The chroma of a colour: the length of its distance from its own luminance on the grey axis.
inline double chroma(const Rgba& c) {
  const double l = luminance(c);
  return std::sqrt((c[0] - l) * (c[0] - l) + (c[1] - l) * (c[1] - l) + (c[2] - l) * (c[2] - l));
}

inline ::testing::AssertionResult all_finite(const std::vector<float>& texels) {
  for (size_t i = 0; i < texels.size(); ++i)
    if (!std::isfinite(texels[i])) return ::testing::AssertionFailure() << "value " << i << " is " << texels[i];
  return ::testing::AssertionSuccess();
}

}  // namespace velumbra::testing
