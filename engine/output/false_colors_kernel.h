#pragma once
// The false-colour view: the picture's levels painted in the zone colours of
// Defaults::false_color_map, with the legend at the left edge. Three dispatches per frame:
//   1. "kernel_overlay_image" draws the legend's grey ramp over the frame (this pass itself);
//   2. "kernel_falseColor" maps every texel, the ramp included, to the colour of its zone: the
//      Rec.709 luma Y read as a video level, (255 Y - 16) / 219 x 100 IRE, in equal bands over
//      0-109 IRE (below 0 the first zone, from 109 the last, NaN the first); alpha passes through;
//   3. "kernel_overlay_image" draws the labelled scale (109, 50, 0) beside the ramp, in grey and
//      white over the mapped frame.
// A legend image that is missing (it did not decode, or the frame is too narrow for it) is left
// out; the zones are still drawn.

#include <memory>
#include <string>

#include "engine/output/overlay_kernel.h"
#include "gpu/memory.h"

namespace velumbra {

class FalseColorsKernel : public OverlayKernel {
 public:
  FalseColorsKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                    const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                    const std::string& library_path);

  // Also fetches the legend images for the destination's size class.
  void set_destination(const std::shared_ptr<TextureHolder>& destination) override;
  // Throws std::runtime_error without a destination.
  void process() override;
  using Kernel::process;

  const std::shared_ptr<OverlayKernel>& scale() const { return scale_; }
  const std::shared_ptr<Kernel>& zone_mapping() const { return false_color_; }
  const std::shared_ptr<MemoryHolder>& color_map() const { return color_map_; }
  int zone_count() const { return zone_count_; }

 private:
  std::shared_ptr<MemoryHolder> color_map_;
  int zone_count_ = 0;
  std::shared_ptr<Kernel> false_color_;
  std::shared_ptr<OverlayKernel> scale_;
};

}  // namespace velumbra
