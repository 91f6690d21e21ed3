#pragma once
// The feature-group masks: which effect contexts exist, which stages of the state are included
// and which optional parameter groups are declared. Registration hands every instance and every
// context two masks: `first` selects, `second` says whose Enable checkbox starts switched on.

#include <cstdint>

namespace velumbra::plugin {

using Group = uint32_t;

namespace group {

inline constexpr Group input = 1u << 0;
inline constexpr Group input_camera = 1u << 1;
inline constexpr Group input_ca_reduction = 1u << 2;
inline constexpr Group film_profile = 1u << 3;
inline constexpr Group film_expand = 1u << 4;
inline constexpr Group print_correction = 1u << 5;
inline constexpr Group color_head = 1u << 6;
inline constexpr Group grain = 1u << 7;
inline constexpr Group halation = 1u << 8;
inline constexpr Group halation_blue_compensation = 1u << 9;
inline constexpr Group bloom = 1u << 10;
inline constexpr Group vignette = 1u << 11;
inline constexpr Group false_color = 1u << 12;
inline constexpr Group film_breath = 1u << 13;
inline constexpr Group gate_weave = 1u << 14;
inline constexpr Group output = 1u << 15;
inline constexpr Group export_options = 1u << 16;
inline constexpr Group blur = 1u << 17;

// The masks the shipped plug-in passes: the grain and film print contexts, grain on by default.
inline constexpr Group shipped_first = grain | input_ca_reduction;
inline constexpr Group shipped_second = grain;

constexpr bool has(Group mask, Group bits) { return (mask & bits) != 0; }

}  // namespace group

}  // namespace velumbra::plugin
