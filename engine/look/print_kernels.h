#pragma once
// The print passes of the film look, one dispatch each over the whole frame:
//
//   FilmPrintKernel       "kernel_film_print"       print exposure, tonal contrast, colour density
//                                                   and the analogue range limiter
//   ColorHeadKernel       "kernel_color_head"       yellow, magenta and cyan printer filters
//   FilmSaturationKernel  "kernel_film_saturation"  print saturation
//   FilmExpandKernel      "kernel_film_expand"      black and white points
//
// Each keeps its own copy of the State (StateKernel) and reads it when it binds its arguments.
// The source is bound at 0 and the destination at 1 (Kernel::process); the grid is the
// destination's size. Every pass may run in place and is exactly the identity at its neutral
// controls, which is what the default State holds; is_identity() says so from the state copy
// (with the same values setup binds), so that the frame pipeline skips the pass instead of
// dispatching a copy.

#include <memory>
#include <string>

#include "engine/look/state_kernel.h"

namespace velumbra {

// Reads Print.exposure, print_film_emulation, tonal_contrast, print_density, color_density and
// print_model.
class FilmPrintKernel : public StateKernel {
 public:
  FilmPrintKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                  const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                  const std::string& library_path);
  ~FilmPrintKernel() override;
  void setup(CommandEncoder& encoder) override;
  bool is_identity() const;
};

// Reads Print.color_head: yellow, magenta, cyan, preserve_exposure, blending.opacity and
// preserve_density (blending.mode and colors_gang are the parameter page's, not the pass's).
class ColorHeadKernel : public StateKernel {
 public:
  // The kernel's density-preservation modes: exposure kept for neutral greys (a printer's exposure
  // compensation), or each texel's own luminance kept.
  static constexpr int preserve_neutral_exposure = 0;
  static constexpr int preserve_texel_density = 2;

  ColorHeadKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                  const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                  const std::string& library_path);
  ~ColorHeadKernel() override;
  void setup(CommandEncoder& encoder) override;
  bool is_identity() const;
};

// Reads Print.saturation.
class FilmSaturationKernel : public StateKernel {
 public:
  FilmSaturationKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                       const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                       const std::string& library_path);
  ~FilmSaturationKernel() override;
  void setup(CommandEncoder& encoder) override;
  bool is_identity() const;
};

// Reads Expand.blacks, whites (their values in percent, not their ranges) and Expand.value.
class FilmExpandKernel : public StateKernel {
 public:
  FilmExpandKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                   const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                   const std::string& library_path);
  ~FilmExpandKernel() override;
  void setup(CommandEncoder& encoder) override;
  bool is_identity() const;
};

}  // namespace velumbra
