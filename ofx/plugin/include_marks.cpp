/*
 * Turns the feature-group mask into the include marks of the state's stages by walking the context
 * kinds once, each through its own case. Most cases assign their mark outright, so a later call
 * with another mask can also clear it. Film breath writes marks that belong to the print case too,
 * which makes the order of the walk matter.
 */
#include "ofx/plugin/include_marks.h"

#include "ofx/plugin/context_set.h"

namespace velumbra::ofx {

void set_include_marks(State& state, plugin::Group first) {
  using plugin::group::has;
  for (ContextKind kind : creation_order) {
    const bool present = selects(kind, first);
    switch (kind) {
      case ContextKind::input:
        // The branches touch different fields: a present input sets enabled and leaves
        // input.include as it was, an absent one clears input.include alone.
        if (present) {
          state.input.enabled = true;
          state.input.camera.include = has(first, plugin::group::input_camera);
          state.input.ca_reduction.include = has(first, plugin::group::input_ca_reduction);
        } else {
          state.input.include = false;
        }
        break;
      case ContextKind::film_profile: state.film.include = present; break;
      case ContextKind::film_expand: state.expand.include = present; break;
      case ContextKind::film_print:
        state.print.include = present;
        state.print.color_head.include = present;
        break;
      case ContextKind::false_color: state.output.false_colors.include = present; break;
      case ContextKind::grain: state.grain.include = present; break;
      case ContextKind::halation: state.halation.include = present; break;
      case ContextKind::bloom: state.bloom.include = present; break;
      case ContextKind::vignette: state.vignette.include = present; break;
      case ContextKind::film_breath:
        state.film_breath.include = present;
        // Film breath drifts the print and colour-head values, so it needs both stages.
        if (present) {
          // The print case assigns both marks from its own presence, so it has to come earlier in
          // creation_order, or an absent print would undo this.
          state.print.include = true;
          state.print.color_head.include = true;
        }
        break;
      case ContextKind::gate_weave: state.gate_weave.include = present; break;
      case ContextKind::output: state.output.include = present; break;
      case ContextKind::export_options: break;
      case ContextKind::blur: state.blur.include = present; break;
    }
  }
}

}  // namespace velumbra::ofx
