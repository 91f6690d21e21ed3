/*
 * Feeds the exposure trim to its compute function: setup() takes the compensation from the held
 * state at each dispatch and binds it at 2 before the base setup, so a state given through
 * update_state() reaches the next process() without building a new pass.
 */
#include "engine/profile/camera_exposure_comp.h"

#include "core/log.h"

namespace velumbra {

CameraExposureComp::CameraExposureComp(CommandQueue command_queue, const State& state,
                                       const std::shared_ptr<TextureHolder>& source,
                                       const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                                       const std::string& library_path)
    : StateKernel(command_queue, kernel_name, state, source, destination, wait_until_completed, library_path) {}

CameraExposureComp::~CameraExposureComp() = default;

void CameraExposureComp::setup(CommandEncoder& encoder) {
  const float compensation = state().input.camera.exposure.compensation;
  log::print(" **********  CameraExposureComp comp = %f", static_cast<double>(compensation));
  encoder.set(compensation, 2);
  Kernel::setup(encoder);
}

}  // namespace velumbra
