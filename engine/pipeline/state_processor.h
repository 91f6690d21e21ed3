#pragma once
// The per-frame values of the film look: film breath (drifts of print exposure, tonal contrast and
// the three colour-head filters) and gate weave (shifts and a turn of the frame). Once per render,
// after the host parameters are folded into the State, process() writes them into it. One per
// effect instance, used by one thread at a time.

#include <array>
#include <memory>

#include "engine/pipeline/random_time_curve.h"
#include "engine/state.h"

namespace velumbra {

class StateProcessor {
 public:
  enum Curve {
    print_exposure,
    print_tonal_contrast,
    color_head_yellow,
    color_head_magenta,
    color_head_cyan,
    gate_weave_x,
    gate_weave_y,
    gate_weave_angle,
    curve_count
  };

  // `seed_source` seeds every key set of every curve (empty: the random device).
  explicit StateProcessor(CurveSeedSource seed_source = {});

  // Adds the drifts to the print and colour-head values when their stages are enabled (so the
  // state must hold freshly folded host values on every call), sets them when only film breath is
  // on, and writes the gate-weave offsets, angle and zoom.
  void process(State& state);

  // Empty until the first process().
  const RandomTimeCurve* curve(Curve which) const { return curves_[which].get(); }

 private:
  float next(Curve which) { return curves_[which]->get_next_value(); }

  std::array<std::unique_ptr<RandomTimeCurve>, curve_count> curves_;
  const State defaults_;
  CurveSeedSource seed_source_;
};

}  // namespace velumbra
