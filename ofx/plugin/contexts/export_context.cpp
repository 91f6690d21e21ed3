/*
 * Declares the LUT export controls, ties the options to State::export_options and supplies a LUT
 * size when the selector cannot be found. Reading the controls is left to TableContext;
 * update_state adds the fallback afterwards.
 */
#include "ofx/plugin/contexts/export_context.h"

#include <array>

namespace velumbra::ofx {

namespace {

using table::field;

constexpr std::array groups{
    table::ParamGroup{.name = "exportGroup", .labels = {"LUT Generator"}, .hint = "LUT Generator Group", .open = false},
};

// Export options change no frame, so an edit asks for no render.
constexpr table::Flags option_flags = table::not_animated | table::no_render;
using X = State::Export;
// The checkbox says disable while its field says enabled, so the negated flag makes a ticked box
// mean input = false. The size choice uses lut_sizes, the same list whose first value is the
// fallback in update_state. The button is bound to no field of the state.
constexpr std::array params{
    table::Param{"exportDisableInputTransform", {"Disable Input Transform"}, {},
                 field<&State::export_options, &X::enabled, &X::Enabled::input>, 0,
                 option_flags | table::read_now | table::negated},
    table::Param{"sizeSelector", {"LUT Size"}, "LUT Size",
                 table::Choice{field<&State::export_options, &X::options, &X::Options::resolution>, &lut_sizes}, 0,
                 option_flags},
    table::Param{"exportButton", {"Export LUT"},
                 "LUT includes all currently enabled plugin settings (except Grain, Bloom, Halation and Vignette "
                 "effects).",
                 table::Button{}},
};

}  // namespace

const table::Table& ExportContext::table() {
  static const table::Table export_options{groups, params};
  return export_options;
}

ExportContext::ExportContext(plugin::Group first, plugin::Group second, const std::shared_ptr<platform::User>& user,
                             OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect) {}

// The base class runs first, so the fallback has the last word on the resolution.
State ExportContext::update_state(State state, const OFX::RenderArguments& args) {
  state = TableContext::update_state(std::move(state), args);
  // Without the selector the generator is asked for the first size, whatever the state held.
  if (!choice("sizeSelector")) state.export_options.options.resolution = lut_sizes.values.front();
  return state;
}

}  // namespace velumbra::ofx
