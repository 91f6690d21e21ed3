/*
 * Turns the breath and weave settings into one frame's drift values by drawing from eight random
 * curves kept in curves_. Each call first brings the curves' ranges and timing up to date, then
 * draws from them, scales the draws by the stage's overall impact and writes the results into the
 * State. The curves live on between calls, so successive calls step along the same curves.
 */
#include "engine/pipeline/state_processor.h"

#include <algorithm>
#include <cmath>

namespace velumbra {

StateProcessor::StateProcessor(CurveSeedSource seed_source) : seed_source_(std::move(seed_source)) {}

void StateProcessor::process(State& state) {
  const State::FilmBreath& breath = state.film_breath;
  State::GateWeave& weave = state.gate_weave;
  const float e = breath.exposure.impact.get_normalized_value();
  const float c = breath.contrast.impact.get_normalized_value();
  const float k = breath.color.impact.get_normalized_value();
  const float x = weave.translate_curve_x.impact.get_normalized_value();
  const float y = weave.translate_curve_y.impact.get_normalized_value();
  const float r = weave.rotate.impact.get_normalized_value();
  // Rows must follow the order of enum Curve, since the loop pairs them by index. The three colour
  // filters share range k but drift separately, each on its own curve.
  const struct {
    float v;
    int period, length;
  } settings[curve_count] = {
      {e, breath.period, breath.length}, {c, breath.period, breath.length}, {k, breath.period, breath.length},
      {k, breath.period, breath.length}, {k, breath.period, breath.length}, {x, weave.period, weave.length},
      {y, weave.period, weave.length},   {r, weave.period, weave.length},
  };
  for (int i = 0; i < curve_count; ++i) {
    const auto& s = settings[i];
    // The seed source is handed over only here; later calls just change range and timing.
    if (!curves_[i]) {
      curves_[i] = std::make_unique<RandomTimeCurve>(-s.v, s.v, 0.0f, s.period, s.length, RandomTimeCurve::uniform,
                                                     seed_source_);
    } else {
      curves_[i]->set(-s.v, s.v, s.period, s.length);
    }
  }

  // Off means a gain of 0, so an enabled print stage below still draws but keeps its host values.
  const float b = breath.enabled ? breath.impact.get_normalized_value() : 0.0f;
  const float g = weave.enabled ? weave.impact.get_normalized_value() : 0.0f;

  State::Print& print = state.print;
  if (print.enabled) {
    print.exposure += b * next(print_exposure);
    print.tonal_contrast.value += b * next(print_tonal_contrast);
  } else if (breath.enabled) {
    // Replaces the host value: with b = 0.5 and a draw of 0.2, exposure 1.0 becomes 0.1 here, but
    // 1.1 in the branch above.
    print.exposure = b * next(print_exposure);
    print.tonal_contrast.value = b * next(print_tonal_contrast);
  } else {
    print.exposure = defaults_.print.exposure;
    print.tonal_contrast.value = defaults_.print.tonal_contrast.value;
  }

  State::ColorHead& head = print.color_head;
  if (head.enabled) {
    head.yellow.value += b * next(color_head_yellow);
    head.magenta.value += b * next(color_head_magenta);
    head.cyan.value += b * next(color_head_cyan);
  } else if (breath.enabled) {
    head.yellow.value = b * next(color_head_yellow);
    head.magenta.value = b * next(color_head_magenta);
    head.cyan.value = b * next(color_head_cyan);
  } else {
    // Resets the whole struct, its switches included, not just the three filters.
    head = defaults_.print.color_head;
  }

  weave.translate_x = g * next(gate_weave_x);
  weave.translate_y = g * next(gate_weave_y);
  weave.angle = g * next(gate_weave_angle);

  weave.scale = 1.0f;
  if (weave.auto_zoom && weave.enabled) {
    // The zoom that hides the frame edges at the largest configured shift or turn.
    const float m = std::max(std::abs(curves_[gate_weave_x]->get_max()), std::abs(curves_[gate_weave_y]->get_max()));
    // With no turn and a largest shift of 0.04, the scale is 1 / (0.2 + 1), about 0.83.
    const float a = std::tan(std::abs(curves_[gate_weave_angle]->get_max()));
    weave.scale = 1.0f / (std::max(std::abs(a), std::sqrt(m)) + 1.0f);
  }
  // g is already 0, but 0 times a negative draw gives -0.0f; this leaves plain zeros.
  if (!weave.enabled) {
    weave.translate_x = 0.0f;
    weave.translate_y = 0.0f;
    weave.angle = 0.0f;
  }
}

}  // namespace velumbra
