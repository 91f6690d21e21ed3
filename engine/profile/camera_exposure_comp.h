#pragma once
// The exposure trim of camera footage, "kernel_velumbra_camera_exposure_comp": run before the
// camera profile while the input is the camera entry. Argument 2 is Input.camera.exposure.
// compensation in stops, as the state holds it (the input context stores slider / 4).

#include <memory>
#include <string>

#include "engine/look/state_kernel.h"

namespace velumbra {

class CameraExposureComp : public StateKernel {
 public:
  static constexpr const char* kernel_name = "kernel_velumbra_camera_exposure_comp";

  CameraExposureComp(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                     const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                     const std::string& library_path);
  ~CameraExposureComp() override;
  // Logs the compensation at every dispatch.
  void setup(CommandEncoder& encoder) override;
};

}  // namespace velumbra
