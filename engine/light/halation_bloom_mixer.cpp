/*
 * Runs halation and bloom separately on one frame and mixes their results. update_state() splits
 * the settings: the mask views the caller asked for stay in members for setup(), while the stored
 * state carries forced ones for the sub-stages. process() allocates, runs the enabled stages,
 * dispatches the mix and releases the textures, in that order.
 */
#include "engine/light/halation_bloom_mixer.h"

#include <stdexcept>

#include "engine/light/film_bloom_kernel.h"
#include "engine/light/halation_kernel.h"

namespace velumbra {

HalationBloomMixer::HalationBloomMixer(CommandQueue command_queue, const State& state,
                                       const std::shared_ptr<TextureHolder>& source,
                                       const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                                       const std::string& library_path)
    : StateKernel(command_queue, "kernel_halation_bloom_mixer", state, source, destination, wait_until_completed,
                  library_path) {
  // The base constructor received the state as given; this saves the caller's mask views and puts
  // the forced ones in their place.
  HalationBloomMixer::update_state(state);
}

HalationBloomMixer::~HalationBloomMixer() = default;

// From here on state() holds the forced views, so passing it back in would turn the caller's bloom
// choice into true.
void HalationBloomMixer::update_state(const State& state) {
  bloom_mask_view_ = state.bloom.mask_view.mode;
  halation_mask_view_ = state.halation.mask_view.mode;
  State forced = state;
  forced.bloom.mask_view.mode = true;
  forced.halation.mask_view.mode = false;
  StateKernel::update_state(forced);
}

void HalationBloomMixer::alloc_textures() {
  const auto& source = get_source();
  if (!source) return;
  // The small texture gives a disabled stage's slot something to bind.
  const auto make = [&](bool enabled) {
    return enabled ? source->get_desc().make(get_command_queue()) : texture::ones(get_command_queue());
  };
  bloom_texture_ = make(state().bloom.enabled);
  halation_texture_ = make(state().halation.enabled);
}

void HalationBloomMixer::free_textures() {
  bloom_texture_.reset();
  halation_texture_.reset();
}

void HalationBloomMixer::process() {
  const std::shared_ptr<TextureHolder> source = get_source();
  if (!source || !get_destination())
    throw std::runtime_error("HalationBloomMixer: needs a source and a destination texture");
  alloc_textures();
  if (state().halation.enabled) {
    HalationKernel(get_command_queue(), state(), nullptr, nullptr, get_wait_completed(), get_library_path())
        .process(source, halation_texture_);
  }
  if (state().bloom.enabled) {
    FilmBloomKernel(get_command_queue(), state(), nullptr, nullptr, get_wait_completed(), get_library_path())
        .process(source, bloom_texture_);
  }
  // This dispatch binds both stage textures through setup(), so they are released only after it.
  Kernel::process();
  free_textures();
}

void HalationBloomMixer::setup(CommandEncoder& encoder) {
  encoder.set(bloom_texture_, 2);
  encoder.set(halation_texture_, 3);
  encoder.set(state().bloom.enabled, 4);
  encoder.set(state().halation.enabled, 5);
  encoder.set(bloom_mask_view_, 6);
  encoder.set(halation_mask_view_, 7);
  Kernel::setup(encoder);
}

}  // namespace velumbra
