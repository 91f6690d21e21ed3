#pragma once
// The shape shared by the camera and film profile passes: a StateKernel that holds the profile its
// cache gave for the state's profile reference and input space, dispatches its compute function
// while that profile has the LUTs the pass needs, and otherwise passes the frame through: a copy
// into another texture, nothing at all in place.
//
// The cache is asked again only when the request changes (path, cache folder, input space), not
// on every update_state: the frame pipeline builds a pass with the frame's state and then hands it
// the same state again, and a container that cannot be read (which the cache does not remember)
// would otherwise be opened, and logged, twice per render.

#include <memory>
#include <optional>
#include <string>

#include "engine/look/state_kernel.h"

namespace velumbra {

class ProfileKernel : public StateKernel {
 public:
  ~ProfileKernel() override;

  void process() override;

 protected:
  ProfileKernel(CommandQueue command_queue, const std::string& kernel_name, const State& state,
                const std::shared_ptr<TextureHolder>& source, const std::shared_ptr<TextureHolder>& destination,
                bool wait_until_completed, const std::string& library_path);

  // True, and remembered, when `reference` and `space` ask for another profile than last time.
  bool request_changed(const State::CLutFile& reference, const _VLBR_StreamSpace_& space);
  // Whether the profile held has what setup() binds.
  virtual bool has_lut() const = 0;

 private:
  struct Request {
    std::string path;
    std::string cache_dir;
    std::string space_id;
    int32_t space_type = 0;
    bool operator==(const Request&) const = default;
  };
  std::optional<Request> request_;
};

}  // namespace velumbra
