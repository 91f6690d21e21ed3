#pragma once
// An edge map of a texture ("kernel_derivative_edges" between two fast blurs): the source is
// blurred by (1 - details_radius) x 15 + 1 texels, its edges found with edge_width and
// edge_strength, and the edge map blurred by edge_radius and resampled into the destination. The
// chromatic-aberration reduction and the bloom use it; values are in [0, 1], 0 on flat areas.

#include <memory>
#include <string>

#include "gpu/kernel.h"

namespace velumbra {

class EdgesDetector : public Kernel {
 public:
  struct Options {
    float details_radius = 0;  // 1 keeps fine detail (blur radius 1), 0 blurs by 16 first
    float edge_radius = 0;     // blur of the edge map
    float edge_width = 0;      // half-width of the band an edge marks, in texels
    float edge_strength = 0;   // how fast a step's contrast saturates the map
  };

  EdgesDetector(CommandQueue command_queue, const Options& options, const std::shared_ptr<TextureHolder>& source,
                const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                const std::string& library_path);
  ~EdgesDetector() override;

  void update_options(const Options& options) { options_ = options; }
  const Options& get_options() const { return options_; }
  float get_blur_details_radius() const;
  // An RGBA float texture of the source's width and height (whatever the source's format), or
  // empty without a source.
  std::shared_ptr<TextureHolder> make_resampled_texture() const;

  // Throws std::runtime_error without a source or a destination.
  void process() override;
  using Kernel::process;

 private:
  Options options_;
  std::shared_ptr<TextureHolder> blurred_;  // both exist only inside process()
  std::shared_ptr<TextureHolder> edges_;
};

}  // namespace velumbra
