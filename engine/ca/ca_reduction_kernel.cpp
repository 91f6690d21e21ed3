/*
 * Runs a fixed chain of GPU passes on a small copy of the source and applies the result to the
 * full-size frame. Three member textures carry the data: the resampling base class fills reduced_,
 * the blur and the edge finder both read it, and the overlay pass turns edges_ into the mask for
 * the final pass. The constructor's callbacks read those members when a pass is set up, so
 * alloc_textures() has to come before the dispatches and free_textures() after the last one.
 */
#include "engine/ca/ca_reduction_kernel.h"

#include <cmath>

#include "engine/ca/edges_detector.h"
#include "engine/ca/saturation_average.h"
#include "kernels/gaussian_blur.h"
#include "kernels/morph_kernel.h"

namespace velumbra {

namespace {

// The fourth lane is zero in scale, offset and active flag, in line with the zero fourth radius
// that process() gives the blur.
ChannelsDesc::Transform make_blur_transform() {
  ChannelsDesc::Transform transform;
  transform.type = VLBR_ChannelTransformLog;
  transform.alpha = math::float4{12.75f, 12.75f, 12.75f, 0.0f};
  transform.beta = math::float4{1.0f, 1.0f, 1.0f, 0.0f};
  transform.active = math::uint4{1u, 1u, 1u, 0u};
  transform.direction = VLBR_ChannelForward;
  return transform;
}

// The edge finder sees fine detail (blur radius 1), marks a band of 3 texels either side of a
// step with a high strength and smooths its map by 2: fringes are narrow, so is the mask.
constexpr EdgesDetector::Options edge_options{1.0f, 2.0f, 3.0f, 4.0f};

}  // namespace

const ChannelsDesc::Transform CAReductionKernel::blur_transform = make_blur_transform();

CAReductionKernel::CAReductionKernel(CommandQueue command_queue, const State& state,
                                     const std::shared_ptr<TextureHolder>& source,
                                     const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                                     const std::string& library_path)
    : ReducedStateKernel(command_queue, state, source, destination, bilinear, wait_until_completed, library_path),
      reduced_(make_resample_texture()),
      blurred_(make_resample_texture()),
      edges_(make_resample_texture()),
      overlay_kernel_(std::make_shared<Kernel>(command_queue, "kernel_ca_reduction_overlay", source, edges_,
                                               wait_until_completed, library_path)),
      reduction_kernel_(std::make_shared<Kernel>(command_queue, "kernel_ca_reduction", source, destination,
                                                 wait_until_completed, library_path)) {
  // Slot 2 holds the same texture as the destination, so the pass rewrites the edge map in place.
  // The textures are reached through this, not captured by value, because alloc_textures() may
  // replace them after construction.
  overlay_kernel_->setup_callback = [this](CommandEncoder& encoder) {
    encoder.set(edges_, 2);
    encoder.set(blurred_, 3);
    encoder.set(this->state().input.ca_reduction.amount.get_normalized_value(), 4);
    encoder.set(get_overlay_details(), 5);
    return CommandEncoder::Size{};
  };
  reduction_kernel_->setup_callback = [this](CommandEncoder& encoder) {
    encoder.set(edges_, 2);
    encoder.set(reduced_, 3);
    return CommandEncoder::Size{};
  };
}

CAReductionKernel::~CAReductionKernel() = default;

// Kernel::set_destination is called by its qualified name so that only the resampling pass is
// redirected to reduced_; get_destination() still yields the output frame, which the last dispatch
// of process() relies on.
void CAReductionKernel::alloc_textures() {
  if (!get_source()) return;
  keep_or_make({&reduced_, &edges_, &blurred_});
  Kernel::set_destination(reduced_);
}

void CAReductionKernel::free_textures() {
  reduced_.reset();
  edges_.reset();
  blurred_.reset();
}

float CAReductionKernel::get_blur_radius() const { return state().input.ca_reduction.details.get_normalized_value(); }

float CAReductionKernel::get_overlay_details() const { return get_blur_radius() * 0.25f; }

// A radius of 3 gives ceil(1.5) + 1 = 3. size_within then holds the value to the texture, and a
// negative radius such as -18 ends at 0.
size_t CAReductionKernel::get_saturation_size(const TextureDesc& desc) const {
  return MorphKernel::size_within(std::ceil(0.5f * get_blur_radius()) + 1.0f, desc);
}

void CAReductionKernel::process() {
  require_textures("CAReductionKernel");
  const std::shared_ptr<TextureHolder> source = get_source();
  const CommandQueue queue = get_command_queue();
  const bool wait = get_wait_completed();
  const std::string& library = get_library_path();

  alloc_textures();
  ResampleKernel::process();  // source -> reduced
  const float radius = get_blur_radius();
  GaussianBlur(queue, nullptr, nullptr, {radius, radius, radius, 0.0f}, blur_transform, VLBR_EdgeClamp, 0.001f,
               wait, library)
      .process(reduced_, blurred_);
  EdgesDetector(queue, edge_options, nullptr, nullptr, wait, library).process(reduced_, edges_);
  overlay_kernel_->process(reduced_, edges_);
  // The one-texel widening runs on the installed library without waiting, as every helper pass
  // that has no flag of its own does.
  DilateKernel(queue, edges_, edges_, 1, 1, Command::WAIT_UNTIL_COMPLETED, "").process();
  // Overwrites reduced_, so it has to follow the blur, the edge search and the overlay pass, which
  // all need the colours from before the averaging.
  SaturationAverage(queue, nullptr, nullptr, get_saturation_size(reduced_->get_desc()), 1, wait, library)
      .process(reduced_, reduced_);
  reduction_kernel_->process(source, get_destination());
  free_textures();
}

}  // namespace velumbra
