/*
 * Fetches the film stock for the current state and binds its LUTs together with the numbers that
 * mix them. update_state() renews the profile only for a new request, has_lut() demands just the
 * first slot, and setup() fills the remaining slots from it where needed.
 */
#include "engine/profile/film_profile_kernel.h"

#include <cmath>

#include "engine/defaults.h"
#include "engine/profile/profile_cache.h"

namespace velumbra {

FilmProfileKernel::FilmProfileKernel(CommandQueue command_queue, const State& state,
                                     const std::shared_ptr<TextureHolder>& source,
                                     const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                                     const std::string& library_path)
    : ProfileKernel(command_queue, kernel_name, State{}, source, destination, wait_until_completed, library_path) {
  FilmProfileKernel::update_state(state);
}

FilmProfileKernel::~FilmProfileKernel() = default;

void FilmProfileKernel::update_state(const State& state) {
  ProfileKernel::update_state(state);
  const State::CLutFile& reference = state.film.profile;
  if (!request_changed(reference, state.input.space)) return;
  profile_ = film_profile_cache::instance().get_lut(get_command_queue(), reference.get_path(),
                                                    reference.get_cache_dir(), Defaults::key, state.input.space,
                                                    VLBR_TransformDirectionProfile, get_library_path());
}

// Even in the index, so push and pull weigh alike: 0 gives 1, +0.5 or -0.5 gives exp(-0.5), about
// 0.607, and +1 or -1 gives exp(-2), about 0.135.
float FilmProfileKernel::rated_weight(float iso_index) {
  const float doubled = 2.0f * iso_index;
  return std::exp(doubled * doubled * -0.5f);
}

bool FilmProfileKernel::has_lut() const { return profile_ && profile_->get(FilmProfile::first); }

void FilmProfileKernel::setup(CommandEncoder& encoder) {
  // has_lut() vouches for this slot alone, hence the null test on the others in the lambda; a
  // stock with one LUT binds the same texture at 2, 3 and 4.
  const auto& rated = profile_->get(FilmProfile::first);
  const auto lut = [&](FilmProfile::Type type) {
    const auto& slot = profile_->get(type);
    return (slot ? slot : rated)->get_texture();
  };
  const State::FilmProfile& film = state().film;
  encoder.set(rated->get_texture(), 2);
  encoder.set(lut(FilmProfile::second), 3);
  encoder.set(lut(FilmProfile::third), 4);
  encoder.set(film.impact.get_normalized_value(), 5);
  // The weight at 7 has lost the sign of the index; the value bound here still carries it.
  encoder.set(film.iso_index, 6);
  encoder.set(rated_weight(film.iso_index), 7);
  encoder.set(film.compression_enabled, 8);
  encoder.set(film.compression_impact.get_normalized_value(), 9);
  Kernel::setup(encoder);
}

}  // namespace velumbra
