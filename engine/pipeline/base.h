#pragma once
// The film-look stages of one frame, in their fixed order, each built when the State includes it
// and switched on for the frame by update_state.

#include <memory>
#include <string>

#include "engine/state.h"
#include "gpu/filter.h"

namespace velumbra {

class GateWeaveKernel;
class CameraExposureComp;
class CameraProfileKernel;
class CAReductionKernel;
class HalationBloomMixer;
class HalationKernel;
class FilmBloomKernel;
class VignetteKernel;
class FilmPrintKernel;
class FilmGrainKernel;
class FilmNormalizeKernel;
class FilmProfileKernel;
class ColorHeadKernel;
class FilmExpandKernel;
class FilmSaturationKernel;
class StreamTransform;

namespace processor {

class Base : public Filter {
 public:
  // `flag` is accepted for the render path's signature and not read.
  Base(CommandQueue command_queue, const State& state, bool flag, const std::shared_ptr<TextureHolder>& source,
       const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed, const std::string& library_path);
  ~Base() override;

  // Hands the state to the stages that read it per frame and switches each built stage.
  void update_state(const State& state);

  // Empty for a stage the State did not include.
  // The frame out of Input.space first (direction 1) and back into it last (direction 0).
  const std::shared_ptr<StreamTransform>& input_transform() const { return input_transform_; }
  const std::shared_ptr<StreamTransform>& output_transform() const { return output_transform_; }
  const std::shared_ptr<GateWeaveKernel>& gate_weave() const { return gate_weave_; }
  const std::shared_ptr<CameraExposureComp>& camera_exposure() const { return camera_exposure_; }
  const std::shared_ptr<CameraProfileKernel>& camera_profile() const { return camera_profile_; }
  const std::shared_ptr<CAReductionKernel>& ca_reduction() const { return ca_reduction_; }
  // Halation and bloom both included build only the mixer; one of them alone builds its stage.
  const std::shared_ptr<HalationBloomMixer>& mixer() const { return mixer_; }
  const std::shared_ptr<HalationKernel>& halation() const { return halation_; }
  const std::shared_ptr<FilmBloomKernel>& bloom() const { return bloom_; }
  const std::shared_ptr<VignetteKernel>& vignette() const { return vignette_; }
  const std::shared_ptr<FilmPrintKernel>& print() const { return print_; }
  const std::shared_ptr<FilmGrainKernel>& grain() const { return grain_; }
  const std::shared_ptr<FilmNormalizeKernel>& film_normalize() const { return film_normalize_; }
  const std::shared_ptr<FilmProfileKernel>& film_profile() const { return film_profile_; }
  const std::shared_ptr<ColorHeadKernel>& color_head() const { return color_head_; }
  const std::shared_ptr<FilmExpandKernel>& expand() const { return expand_; }
  const std::shared_ptr<FilmSaturationKernel>& saturation() const { return saturation_; }

 private:
  std::shared_ptr<StreamTransform> input_transform_;
  std::shared_ptr<StreamTransform> output_transform_;
  std::shared_ptr<GateWeaveKernel> gate_weave_;
  std::shared_ptr<CameraExposureComp> camera_exposure_;
  std::shared_ptr<CameraProfileKernel> camera_profile_;
  std::shared_ptr<CAReductionKernel> ca_reduction_;
  std::shared_ptr<HalationBloomMixer> mixer_;
  std::shared_ptr<HalationKernel> halation_;
  std::shared_ptr<FilmBloomKernel> bloom_;
  std::shared_ptr<VignetteKernel> vignette_;
  std::shared_ptr<FilmPrintKernel> print_;
  std::shared_ptr<FilmGrainKernel> grain_;
  std::shared_ptr<FilmNormalizeKernel> film_normalize_;
  std::shared_ptr<FilmProfileKernel> film_profile_;
  std::shared_ptr<ColorHeadKernel> color_head_;
  std::shared_ptr<FilmExpandKernel> expand_;
  std::shared_ptr<FilmSaturationKernel> saturation_;
};

}  // namespace processor
}  // namespace velumbra
