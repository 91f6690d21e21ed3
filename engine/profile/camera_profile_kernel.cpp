/*
 * Keeps the camera LUT in step with the state and binds it for the dispatch. update_state() stores
 * the state first, then goes to the shared cache if the request differs; ProfileKernel::process()
 * asks has_lut() before the path that needs setup().
 */
#include "engine/profile/camera_profile_kernel.h"

#include "engine/defaults.h"
#include "engine/profile/profile_cache.h"

namespace velumbra {

CameraProfileKernel::CameraProfileKernel(CommandQueue command_queue, const State& state,
                                         const std::shared_ptr<TextureHolder>& source,
                                         const std::shared_ptr<TextureHolder>& destination,
                                         bool wait_until_completed, const std::string& library_path)
    : ProfileKernel(command_queue, kernel_name, State{}, source, destination, wait_until_completed, library_path) {
  // The base was built with an empty State; this call supplies the real one and makes the first
  // request, which counts as changed because none is remembered yet.
  CameraProfileKernel::update_state(state);
}

CameraProfileKernel::~CameraProfileKernel() = default;

void CameraProfileKernel::update_state(const State& state) {
  ProfileKernel::update_state(state);
  const State::CLutFile& reference = state.input.camera.profile;
  // Returning here keeps profile_ as it is, a null one included.
  if (!request_changed(reference, state.input.space)) return;
  profile_ = camera_profile_cache::instance().get_lut(get_command_queue(), reference.get_path(),
                                                      reference.get_cache_dir(), Defaults::key, state.input.space,
                                                      VLBR_TransformDirectionProfile, get_library_path());
}

bool CameraProfileKernel::has_lut() const { return profile_ && profile_->get(); }

void CameraProfileKernel::setup(CommandEncoder& encoder) {
  encoder.set(profile_->get()->get_texture(), 2);
  Kernel::setup(encoder);
}

}  // namespace velumbra
