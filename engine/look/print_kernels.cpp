/*
 * Binds the controls of four print passes to the argument slots of their compute functions. Each
 * constructor fixes only the function's name and forwards the rest to StateKernel, whose state
 * copy the other methods read. At a dispatch, setup writes the pass's own arguments from index 2
 * upwards and ends in Kernel::setup. is_identity tests the same converted values against the
 * neutral ones, so a new control that can change the picture by itself has to be added to both.
 * Index and value type must agree with the compute function's signature.
 */
#include "engine/look/print_kernels.h"

namespace velumbra {

FilmPrintKernel::FilmPrintKernel(CommandQueue command_queue, const State& state,
                                 const std::shared_ptr<TextureHolder>& source,
                                 const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                                 const std::string& library_path)
    : StateKernel(command_queue, "kernel_film_print", state, source, destination, wait_until_completed,
                  library_path) {}

FilmPrintKernel::~FilmPrintKernel() = default;

void FilmPrintKernel::setup(CommandEncoder& encoder) {
  const State::Print& print = state().print;
  encoder.set(print.exposure, 2);
  // Bound as a bool and so one byte wide, unlike the print model at index 7, which goes as an int.
  encoder.set(print.print_film_emulation, 3);
  encoder.set(print.tonal_contrast.get_normalized_value(), 4);
  encoder.set(print.print_density, 5);
  encoder.set(print.color_density.get_normalized_value(), 6);
  encoder.set(static_cast<int>(print.print_model), 7);
  Kernel::setup(encoder);
}

// No exposure, contrast, colour density or range limiter: the print density and the model shape
// only those steps.
bool FilmPrintKernel::is_identity() const {
  const State::Print& print = state().print;
  // The comparisons are exact, so a control just off zero still counts as an edit. The film
  // emulation alone is enough to keep the pass, even with the three numbers at 0.
  return print.exposure == 0.0f && !print.print_film_emulation && print.tonal_contrast.get_normalized_value() == 0.0f &&
         print.color_density.get_normalized_value() == 0.0f;
}

ColorHeadKernel::ColorHeadKernel(CommandQueue command_queue, const State& state,
                                 const std::shared_ptr<TextureHolder>& source,
                                 const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                                 const std::string& library_path)
    : StateKernel(command_queue, "kernel_color_head", state, source, destination, wait_until_completed,
                  library_path) {}

ColorHeadKernel::~ColorHeadKernel() = default;

void ColorHeadKernel::setup(CommandEncoder& encoder) {
  const State::ColorHead& head = state().print.color_head;
  // The filters are signed: on a slider of -50..50, 25 binds 0.5 and -25 binds -0.5.
  encoder.set(head.yellow.get_normalized_value(), 2);
  encoder.set(head.magenta.get_normalized_value(), 3);
  encoder.set(head.cyan.get_normalized_value(), 4);
  encoder.set(1.0f, 5);  // filter strength: the slider values are the filters as they are
  encoder.set(head.preserve_exposure.get_normalized_value(), 6);
  encoder.set(head.blending.opacity.get_normalized_value(), 7);
  // The flag is turned into the kernel's mode number, 2 or 0. Binding the bool itself would hand
  // over 1 in a single byte.
  encoder.set(head.preserve_density ? preserve_texel_density : preserve_neutral_exposure, 8);
  Kernel::setup(encoder);
}

// No filter in the light path: exposure preservation and opacity act only on what filters change.
bool ColorHeadKernel::is_identity() const {
  const State::ColorHead& head = state().print.color_head;
  // Each filter is tested by itself. A test of their sum would take yellow 0.5 with magenta -0.5
  // for neutral.
  return head.yellow.get_normalized_value() == 0.0f && head.magenta.get_normalized_value() == 0.0f &&
         head.cyan.get_normalized_value() == 0.0f;
}

FilmSaturationKernel::FilmSaturationKernel(CommandQueue command_queue, const State& state,
                                           const std::shared_ptr<TextureHolder>& source,
                                           const std::shared_ptr<TextureHolder>& destination,
                                           bool wait_until_completed, const std::string& library_path)
    : StateKernel(command_queue, "kernel_film_saturation", state, source, destination, wait_until_completed,
                  library_path) {}

FilmSaturationKernel::~FilmSaturationKernel() = default;

void FilmSaturationKernel::setup(CommandEncoder& encoder) {
  encoder.set(0.0f, 2);  // vibrance: the print saturation changes every colour alike
  encoder.set(state().print.saturation.get_normalized_value(), 3);
  Kernel::setup(encoder);
}

// The neutral value is 1, not 0: a slider value of 30 binds 0.3, and 0 is an edit like any other.
bool FilmSaturationKernel::is_identity() const { return state().print.saturation.get_normalized_value() == 1.0f; }

FilmExpandKernel::FilmExpandKernel(CommandQueue command_queue, const State& state,
                                   const std::shared_ptr<TextureHolder>& source,
                                   const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                                   const std::string& library_path)
    : StateKernel(command_queue, "kernel_film_expand", state, source, destination, wait_until_completed,
                  library_path) {}

FilmExpandKernel::~FilmExpandKernel() = default;

void FilmExpandKernel::setup(CommandEncoder& encoder) {
  const State::Expand& expand = state().expand;
  // The raw values are divided by 100 without a look at their ranges and without clamping: blacks
  // of 12 bind 0.12, whites of 120 bind 1.2.
  encoder.set(expand.blacks.value / 100.0f, 2);
  encoder.set(expand.whites.value / 100.0f, 3);
  encoder.set(expand.value.impact, 4);
  encoder.set(static_cast<int>(expand.value.mode), 5);
  Kernel::setup(encoder);
}

// Black point 0 and white point 1: impact and mode act only on what the stretch changes.
bool FilmExpandKernel::is_identity() const {
  const State::Expand& expand = state().expand;
  // Repeats the divisions of setup, so the test sees the very floats that would be bound; 100 /
  // 100.0f is exactly 1.
  return expand.blacks.value / 100.0f == 0.0f && expand.whites.value / 100.0f == 1.0f;
}

}  // namespace velumbra
