#pragma once
// The include marks of the state's stages: a stage exists, and gets GPU passes, exactly when the
// feature-group mask creates the context that controls it.

#include "engine/state.h"
#include "ofx/plugin/group.h"

namespace velumbra::ofx {

// Applies, in creation order, the row of every context kind: its "present" column when the mask
// creates the context, its "absent" column otherwise. Fields no row names keep their values.
void set_include_marks(State& state, plugin::Group first);

}  // namespace velumbra::ofx
