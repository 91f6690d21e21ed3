/*
 * Declares the print correction and colour head controls, binds them to State::Print and its
 * nested colour head, and keeps the three colour filters ganged. The constructor looks up the
 * filter sliders and the gang switch by their table names. On a user's edit changed_param moves
 * the filters in the host first, then lets TableContext handle the change.
 */
#include "ofx/plugin/contexts/film_print_context.h"

#include <array>

namespace velumbra::ofx {

namespace {

using plugin::group::film_breath;
using table::field;

// With only the film breath bit the groups are declared hidden, so their values still travel.
enum GroupIndex : size_t { print_correction, color_head };
// The order has to follow GroupIndex, because the rows below name their group by its place here;
// swapping the two would put the print controls under the colour head. In each group the first
// mask decides whether it is declared and the second whether it is shown.
constexpr std::array groups{
    table::ParamGroup{"printCorrectionGroup", {"Print"}, "Print Options",
                      plugin::group::print_correction | film_breath, plugin::group::print_correction},
    table::ParamGroup{"colorHeadGroup", {"Color Head", "YMC CH", "Color Head"}, "YMC Color Head",
                      plugin::group::color_head | film_breath, plugin::group::color_head},
};

// Switches are read as they stand now, not at the render time.
constexpr table::Flags now = table::read_now;
using P = State::Print;
using H = State::ColorHead;
// After the field come the increment, flags, range, the bit a switch is on by, and the group
// index. Since the group comes last, the values before it are written out even when they are
// empty: {} gives no range of its own and 0 no bit. Exposure, for example, steps by 0.01 between
// -3 and 3.
constexpr std::array params{
    table::Param{"printCorrectionExposure", {"Exposure (Ev)"}, "Apply film positive slide Exposure correction",
                 field<&State::print, &P::exposure>, 0.01, 0, table::Range{-3, 3}, 0, print_correction},
    table::Param{"printCorrectionContrast", {"Tonal Contrast"}, "Apply film positive slide Contrast correction",
                 field<&State::print, &P::tonal_contrast>, 1, 0, {}, 0, print_correction},
    table::Param{"printCorrectionColorDensity", {"Color Density"},
                 "Apply film positive slide Color Density correction", field<&State::print, &P::color_density>, 1, 0,
                 {}, 0, print_correction},
    table::Param{"printCorrectionSaturation", {"Saturation"}, "Apply film saturation correction",
                 field<&State::print, &P::saturation>, 1, 0, {}, 0, print_correction},
    table::Param{"printCorrectionFilmEmulation", {"Analogue Range Limiter"}, {},
                 field<&State::print, &P::print_film_emulation>, 0, table::not_animated | now | table::off_if_absent,
                 {}, 0, print_correction},
    table::Param{"printCorrectionEnabled", {"Enable"}, {}, field<&State::print, &P::enabled>, 0,
                 table::not_animated | now | table::off_if_absent, {}, 0, print_correction},

    table::Param{"slideColorHeadYellow", {"Yellow - Blue"}, "Apply Yellow Filter",
                 field<&State::print, &P::color_head, &H::yellow>, 1, 0, {}, 0, color_head},
    table::Param{"slideColorHeadMagenta", {"Magenta - Green"}, "Apply Magenta Filter",
                 field<&State::print, &P::color_head, &H::magenta>, 1, 0, {}, 0, color_head},
    table::Param{"slideColorHeadCyan", {"Cyan - Red"}, "Apply Cyan Filter",
                 field<&State::print, &P::color_head, &H::cyan>, 1, 0, {}, 0, color_head},
    table::Param{"colorHeadGang", {"Gang", "Gang", "Gang Filters"}, {},
                 field<&State::print, &P::color_head, &H::colors_gang>, 0, table::not_animated | now, {}, 0,
                 color_head},
    table::Param{"colorHeadPreserveExposure", {"Preserve Exposure"}, "Preserve Exposure",
                 field<&State::print, &P::color_head, &H::preserve_exposure>, 1, 0, {}, 0, color_head},
    table::Param{"colorHeadImpact", {"Impact"}, "CH Impact",
                 field<&State::print, &P::color_head, &H::blending, &H::Blending::opacity>, 1, 0, {}, 0, color_head},
    table::Param{"colorHeadEnabled", {"Enable", "Enable", "Enable Color Head"}, {},
                 field<&State::print, &P::color_head, &H::enabled>, 0, now, {}, plugin::group::color_head,
                 color_head},
};

}  // namespace

const table::Table& FilmPrintContext::table() {
  // One table serves all instances, built on the first call. It refers to no instance, so the
  // constructor can pass it to the base class.
  static const table::Table print{groups, params};
  return print;
}

// The lookups follow the base class in the initialiser list, so it is already constructed when
// they run. A control that was not declared leaves its pointer null, which is why changed_param
// tests each one before use.
FilmPrintContext::FilmPrintContext(plugin::Group first, plugin::Group second,
                                   const std::shared_ptr<platform::User>& user, OFX::ImageEffect* effect)
    : TableContext(table(), first, second, user, effect),
      yellow_(slider("slideColorHeadYellow")),
      magenta_(slider("slideColorHeadMagenta")),
      cyan_(slider("slideColorHeadCyan")),
      gang_(checkbox("colorHeadGang")) {}

State FilmPrintContext::changed_param(State state, const OFX::InstanceChangedArgs& args, const std::string& name) {
  // Only user edits move the ganged filters; the followers' own change reports arrive as plug-in
  // edits and stop here, so the gang cannot cascade.
  if (args.reason == OFX::eChangeUserEdit) {
    // Without the switch the filters count as not ganged and move separately.
    const bool ganged = gang_ && gang_->getValue();
    // Entries may be null here; the branches below check just the slider that leads.
    const std::array filters{yellow_, magenta_, cyan_};
    if (ganged) {
      const State::ColorHead& defaults = default_state().print.color_head;
      // Reached only with the gang on, so switching it on puts the filters back to their defaults
      // and switching it off leaves them where they are. A yellow set by hand is therefore lost
      // when the gang is switched on.
      if (name == "colorHeadGang") {
        if (yellow_) yellow_->setValue(defaults.yellow.value);
        if (magenta_) magenta_->setValue(defaults.magenta.value);
        if (cyan_) cyan_->setValue(defaults.cyan.value);
      } else if (name == "slideColorHeadYellow" && yellow_) {
        // The edited slider leads, with its value at the time of the edit, since the filters can
        // be animated and may hold another value elsewhere in the clip.
        align(filters, yellow_, yellow_->getValueAtTime(args.time));
      } else if (name == "slideColorHeadMagenta" && magenta_) {
        align(filters, magenta_, magenta_->getValueAtTime(args.time));
      } else if (name == "slideColorHeadCyan" && cyan_) {
        align(filters, cyan_, cyan_->getValueAtTime(args.time));
      }
    }
  }
  // Runs for plug-in edits too, and after the filters have moved, so the base class sees the
  // host's controls in their ganged positions.
  return TableContext::changed_param(std::move(state), args, name);
}

}  // namespace velumbra::ofx
