#pragma once
// The film profile pass, "kernel_velumbra_film_profile": the film stock of FilmProfile.profile,
// converted for Input.space, with its push/pull, impact and highlight compression. Arguments:
//
//   2, 3, 4  the stock's LUTs at rated speed, pulled and pushed (the rated one stands in for a
//            missing pulled or pushed LUT, so a one-LUT stock still applies)
//   5        FilmProfile.impact, normalised
//   6        FilmProfile.iso_index
//   7        the weight of the rated LUT: exp(-0.5 (2 iso_index)^2), 1 at ISO 0
//   8, 9     compression_enabled and compression_impact, normalised
//
// The profile comes from film_profile_cache; without one, or without its rated LUT, the frame
// passes through (ProfileKernel).

#include <memory>
#include <string>

#include "engine/profile/profile_kernel.h"

namespace velumbra {

class FilmProfile;

class FilmProfileKernel : public ProfileKernel {
 public:
  static constexpr const char* kernel_name = "kernel_velumbra_film_profile";

  FilmProfileKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                    const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                    const std::string& library_path);
  ~FilmProfileKernel() override;

  // Copies the state and, when its request changed, asks the cache for the profile.
  void update_state(const State& state) override;
  void setup(CommandEncoder& encoder) override;

  // Null without a profile.
  const std::shared_ptr<FilmProfile>& profile() const { return profile_; }

  // Argument 7 for an ISO index, in single precision as the kernel receives it.
  static float rated_weight(float iso_index);

 private:
  bool has_lut() const override;

  std::shared_ptr<FilmProfile> profile_;
};

}  // namespace velumbra
