#pragma once
// The fixed option lists of the plug-in's choice parameters: a value list and a parallel list of
// display names. A context appends the names as options when it declares the choice and maps the
// chosen index back to the value at that index when it folds the choice into the state.

#include <optional>
#include <string>
#include <vector>

#include "lut/clut_cube_output.h"
#include "engine/look_modes.h"

namespace velumbra::ofx {

template <typename Value>
struct ChoiceList {
  std::vector<Value> values;
  std::vector<std::string> names;

  // The value of option `index`; none for an index outside the list (a host offers only the
  // listed options, so the caller keeps the value it had).
  std::optional<Value> at(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= values.size()) return std::nullopt;
    return values[static_cast<size_t>(index)];
  }
};

inline const ChoiceList<VLBR_BlendingMode> blending_modes{
    {VLBR_BlendingModeNormal, VLBR_BlendingModeLuma},
    {"Normal", "Luma"},
};

inline const ChoiceList<CLutCubeOutput::Options::Resolution> lut_sizes{
    {CLutCubeOutput::Options::small, CLutCubeOutput::Options::normal},
    {"Small (17x17x17)", "Normal (33x33x33)"},
};

}  // namespace velumbra::ofx
