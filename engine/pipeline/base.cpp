#include "engine/pipeline/base.h"

#include "engine/ca/ca_reduction_kernel.h"
#include "engine/grain/film_grain_kernel.h"
#include "engine/light/film_bloom_kernel.h"
#include "engine/light/halation_bloom_mixer.h"
#include "engine/light/halation_kernel.h"
#include "engine/look/gate_weave_kernel.h"
#include "engine/look/print_kernels.h"
#include "engine/look/vignette_kernel.h"
#include "engine/profile/camera_exposure_comp.h"
#include "engine/profile/camera_profile_kernel.h"
#include "engine/profile/film_normalize_kernel.h"
#include "engine/profile/film_profile_kernel.h"
#include "lut/stream_transform.h"

namespace velumbra::processor {

namespace {

template <typename Pass>
std::shared_ptr<Pass> build(bool condition, CommandQueue queue, const State& state, bool wait,
                            const std::string& library_path) {
  if (!condition) return nullptr;
  return std::make_shared<Pass>(queue, state, nullptr, nullptr, wait, library_path);
}

// The stream transforms run only when an effect that works in the film's own space is on; the
// colour head and the gate weave work on the frame in its input space.
bool converts_stream(const State& state) {
  return state.vignette.enabled || state.bloom.enabled || state.input.ca_reduction.enabled ||
         state.halation.enabled || state.print.enabled || state.film_breath.enabled || state.grain.enabled ||
         state.film.enabled || state.expand.enabled;
}

}  // namespace

Base::Base(CommandQueue command_queue, const State& state, bool /*flag*/, const std::shared_ptr<TextureHolder>& source,
           const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
           const std::string& library_path)
    : Filter(command_queue, source, destination, wait_until_completed, library_path) {
  name_ = "Base Filter";
  const bool breath_included = state.film_breath.include;
  const bool camera_included = state.input.include && state.input.camera.include;
  if (camera_included) {
    constexpr float full_impact = 1.0f;
    input_transform_ = std::make_shared<StreamTransform>(command_queue, nullptr, nullptr, state.input.space,
                                                         VLBR_TransformDirectionInverse, full_impact,
                                                         wait_until_completed, library_path);
    output_transform_ = std::make_shared<StreamTransform>(command_queue, nullptr, nullptr, state.input.space,
                                                          VLBR_TransformDirectionForward, full_impact,
                                                          wait_until_completed, library_path);
    add(input_transform_, true);
  }
  gate_weave_ =
      build<GateWeaveKernel>(state.gate_weave.include, command_queue, state, wait_until_completed, library_path);
  camera_exposure_ =
      build<CameraExposureComp>(camera_included, command_queue, state, wait_until_completed, library_path);
  camera_profile_ =
      build<CameraProfileKernel>(camera_included, command_queue, state, wait_until_completed, library_path);
  ca_reduction_ = build<CAReductionKernel>(state.input.include && state.input.ca_reduction.include, command_queue,
                                           state, wait_until_completed, library_path);
  const bool halation_included = state.halation.include, bloom_included = state.bloom.include;
  mixer_ = build<HalationBloomMixer>(halation_included && bloom_included, command_queue, state, wait_until_completed,
                                     library_path);
  halation_ = build<HalationKernel>(halation_included && !bloom_included, command_queue, state, wait_until_completed,
                                    library_path);
  bloom_ = build<FilmBloomKernel>(bloom_included && !halation_included, command_queue, state, wait_until_completed,
                                  library_path);
  vignette_ = build<VignetteKernel>(state.vignette.include, command_queue, state, wait_until_completed, library_path);
  print_ = build<FilmPrintKernel>(state.print.include, command_queue, state, wait_until_completed, library_path);
  grain_ = build<FilmGrainKernel>(state.grain.include, command_queue, state, wait_until_completed, library_path);
  film_profile_ =
      build<FilmProfileKernel>(state.film.include, command_queue, state, wait_until_completed, library_path);
  if (state.film.include) {
    film_normalize_ = std::make_shared<FilmNormalizeKernel>(command_queue, nullptr, nullptr, false,
                                                            wait_until_completed, library_path);
  }
  color_head_ = build<ColorHeadKernel>(state.print.color_head.include || breath_included, command_queue, state,
                                       wait_until_completed, library_path);
  expand_ = build<FilmExpandKernel>(state.expand.include, command_queue, state, wait_until_completed, library_path);
  saturation_ = build<FilmSaturationKernel>(state.print.include || breath_included, command_queue, state,
                                            wait_until_completed, library_path);
  // The film order: gate weave, camera exposure and profile, chromatic-aberration reduction, the
  // light spread (mixer, halation or bloom), vignette, print, grain, film normalisation and
  // profile, colour head, expand, print saturation.
  const std::shared_ptr<Kernel> stages[] = {gate_weave_,     camera_exposure_, camera_profile_, ca_reduction_,
                                            mixer_,          halation_,        bloom_,          vignette_,
                                            print_,          grain_,           film_normalize_, film_profile_,
                                            color_head_,     expand_,          saturation_};
  for (const auto& stage : stages) {
    if (stage) add(stage, true);
  }
  if (output_transform_) add(output_transform_, true);
}

Base::~Base() = default;

void Base::update_state(const State& state) {
  const bool breath = state.film_breath.enabled;
  const bool print_on = state.print.enabled || breath;
  // The stream transforms keep the space they were built with.
  for (const auto& transform : {input_transform_, output_transform_}) {
    if (transform) set_enable(transform, converts_stream(state));
  }
  // The gate weave keeps the state it was built with: the pipeline is built from the frame's state.
  if (gate_weave_) set_enable(gate_weave_, state.gate_weave.enabled);
  // The camera stages (built together) follow the camera entry alone, and only on it do they take
  // the new state.
  const bool camera_input = state.input.space.type == kCameraStreamType;
  if (camera_profile_) {
    if (camera_input) {
      camera_exposure_->update_state(state);
      camera_profile_->update_state(state);
    }
    set_enable(camera_exposure_, camera_input);
    set_enable(camera_profile_, camera_input);
  }
  const auto update = [&](const auto& stage, bool enable) {
    if (!stage) return;
    stage->update_state(state);
    set_enable(stage, enable);
  };
  // The print passes at neutral controls would copy the frame: they are skipped instead.
  const auto update_look = [&](const auto& stage, bool enable) {
    if (!stage) return;
    stage->update_state(state);
    set_enable(stage, enable && !stage->is_identity());
  };
  update(ca_reduction_, state.input.ca_reduction.enabled);
  // The mixer is never switched off: with both stages disabled it passes the frame through. It
  // takes every new state, so a pipeline updated to both disabled stops running either stage.
  update(mixer_, true);
  update(halation_, state.halation.enabled);
  update(bloom_, state.bloom.enabled);
  update(vignette_, state.vignette.enabled);
  update_look(print_, print_on);
  update_look(saturation_, print_on);
  update(grain_, state.grain.enabled);
  update(film_profile_, state.film.enabled);
  if (film_normalize_) set_enable(film_normalize_, state.film.enabled && state.film.profile.normalize);
  update_look(color_head_, state.print.color_head.enabled || breath);
  update_look(expand_, state.expand.enabled);
}

}  // namespace velumbra::processor
