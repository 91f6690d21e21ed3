#pragma once
// The camera profile pass, "kernel_velumbra_camera_profile": red, green and blue through the 3D LUT
// of the camera profile named by Input.camera.profile (bound at 2), converted for Input.space.
// The LUT comes from camera_profile_cache; without one (no path, a missing, unreadable or damaged
// container, no or a wrong container key) the frame passes through (ProfileKernel).

#include <memory>
#include <string>

#include "engine/profile/profile_kernel.h"

namespace velumbra {

class CameraProfile;

class CameraProfileKernel : public ProfileKernel {
 public:
  static constexpr const char* kernel_name = "kernel_velumbra_camera_profile";

  CameraProfileKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                      const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                      const std::string& library_path);
  ~CameraProfileKernel() override;

  // Copies the state and, when its request changed, asks the cache for the profile.
  void update_state(const State& state) override;
  void setup(CommandEncoder& encoder) override;

  // Null without a profile.
  const std::shared_ptr<CameraProfile>& profile() const { return profile_; }

 private:
  bool has_lut() const override;

  std::shared_ptr<CameraProfile> profile_;
};

}  // namespace velumbra
