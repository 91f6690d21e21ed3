/*
 * Builds a coloured halo around highlights and adds it to the frame. process() takes a layer (a
 * reduced copy, or the frame itself), a widened highlight mask from the full frame, and a contrast
 * image of the layer that two blurs turn into the halo; the last dispatch combines all three with
 * the source. The work texture first holds the eroded layer and later the halo, so the order of
 * the steps matters. Mask, contrast and layer kernels read the current state in callbacks when
 * they are dispatched.
 */
#include "engine/light/halation_kernel.h"

#include <cmath>

#include "kernels/gaussian_blur.h"
#include "kernels/morph_kernel.h"

namespace velumbra {

namespace {

// The fourth component of beta is 0, and both callers below leave the fourth channel out of active
// as well.
ChannelsDesc::Transform log_transform(math::float4 alpha, math::uint4 active) {
  ChannelsDesc::Transform transform;
  transform.type = VLBR_ChannelTransformLog;
  transform.alpha = alpha;
  transform.beta = math::float4{1.0f, 1.0f, 1.0f, 0.0f};
  transform.active = active;
  transform.direction = VLBR_ChannelForward;
  return transform;
}

float norm(const State::Limits& limits) { return limits.get_normalized_value(); }

}  // namespace

// Blue is active here but gets a blur radius of 0 in process(). Red and green alphas are scaled
// there by 1 + power on a copy, so these shared constants stay as they are.
const ChannelsDesc::Transform HalationKernel::first_blur_transform =
    log_transform(math::float4{6.35f, 4.35f, 4.0f, 0.0f}, math::uint4{1u, 1u, 1u, 0u});
const ChannelsDesc::Transform HalationKernel::second_blur_transform =
    log_transform(math::float4{3.35f, 2.35f, 1.0f, 0.0f}, math::uint4{1u, 1u, 0u, 0u});

HalationKernel::HalationKernel(CommandQueue command_queue, const State& state,
                               const std::shared_ptr<TextureHolder>& source,
                               const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                               const std::string& library_path)
    : ReducedStateKernel(command_queue, state, source, destination, bilinear, wait_until_completed, library_path),
      layer_kernel_(std::make_shared<Kernel>(command_queue, "kernel_halation_layer", nullptr, nullptr,
                                             wait_until_completed, library_path)),
      mask_kernel_(std::make_shared<Kernel>(command_queue, "kernel_halation_mask", nullptr, nullptr,
                                            wait_until_completed, library_path)),
      contrast_kernel_(std::make_shared<Kernel>(command_queue, "kernel_halation_contrast", nullptr, nullptr,
                                                wait_until_completed, library_path)),
      // The two blends run on the installed library without waiting, as helper passes without a
      // flag of their own do; Catmull-Rom keeps the eroded layer sharp where sizes differ.
      blend_kernel_(std::make_shared<BlendKernel>(command_queue, nullptr, nullptr, nullptr, nullptr, 0.0f,
                                                  BlendKernel::Mode{}, bicubic, Command::WAIT_UNTIL_COMPLETED,
                                                  "")) {
  // layer_texture_ is still null here, so the base pass gets its real target only in
  // alloc_textures().
  Kernel::set_destination(layer_texture_);
  // Mask and contrast share one callback, which keeps their low and high limits equal.
  const auto knee = [this](CommandEncoder& encoder) {
    encoder.set(norm(this->state().halation.exposure.low), 2);
    encoder.set(norm(this->state().halation.exposure.high), 3);
    return CommandEncoder::Size{};
  };
  mask_kernel_->setup_callback = knee;
  contrast_kernel_->setup_callback = knee;
  layer_kernel_->setup_callback = [this](CommandEncoder& encoder) {
    const State::Halation& h = this->state().halation;
    encoder.set(layer_texture_, 2);
    encoder.set(work_texture_, 3);
    encoder.set(mask_texture_, 4);
    encoder.set(h.mask_view.mode, 5);
    encoder.set(norm(h.opacity), 6);
    encoder.set(norm(h.exposure.threshold), 7);
    encoder.set(norm(h.exposure.low), 8);
    encoder.set(norm(h.exposure.high), 9);
    encoder.set(norm(h.global_diffusion), 10);
    // The divisor is 1 when power sits at its lower limit and grows from there, so it stays clear
    // of 0 within the range. With power 0.5 and a lower limit of -0.5 the factor is 1 / (0.5 + 0.5
    // + 1) = 0.5.
    encoder.set(1.0f / (norm(h.power) - h.power.out_min + 1.0f), 11);
    encoder.set(norm(h.blue_compensation), 12);
    encoder.set(norm(h.power), 13);
    return CommandEncoder::Size{};
  };
}

HalationKernel::~HalationKernel() = default;

// The comparison with 0 is exact and must agree with the smoothness checks in process(): those
// guard the steps that write the layer, and with the frame as layer they would write into the
// source.
bool HalationKernel::layer_is_frame() const {
  const auto& source = get_source();
  if (!source || norm(state().halation.edge_blending) != 0.0f) return false;
  const TextureDesc desc = make_resample_desc();
  return desc.width == source->get_width() && desc.height == source->get_height();
}

void HalationKernel::alloc_textures() {
  if (!get_source()) free_textures();
  // The frame itself is never kept as a layer that a later run could write.
  if (layer_texture_ && layer_texture_ == get_source()) layer_texture_.reset();
  // In this branch the layer is left out of keep_or_make(), since it only borrows the source.
  if (layer_is_frame()) {
    keep_or_make({&work_texture_, &mask_texture_});
    layer_texture_ = get_source();
  } else {
    keep_or_make({&work_texture_, &layer_texture_, &mask_texture_});
  }
  Kernel::set_destination(layer_texture_);
}

void HalationKernel::free_textures() {
  layer_texture_.reset();
  mask_texture_.reset();
  work_texture_.reset();
}

// The local term shrinks with the working height, so the halo keeps its proportion to the picture.
// Defaults at 1080 lines give red = 0.7734 * 0.225 + 2.4 = 2.574 and, with hue 0.5, green = 1.287;
// at 720 lines red is 0.174 + 1.6 = 1.774. An edge blending of 0.4 multiplies the local term by
// 1.133. Call it after alloc_textures() to get the real ratio.
void HalationKernel::get_relations(float& red, float& green) const {
  const State::Halation& h = state().halation;
  const float ratio = layer_texture_ ? static_cast<float>(layer_texture_->get_height()) / h.basic_size : 1.0f;
  red = 0.7734f * norm(h.global_diffusion) + norm(h.local_diffusion) * ratio * (norm(h.edge_blending) / 3.0f + 1.0f);
  green = norm(h.hue) * red;
}

// A lower high limit widens the mask in whole steps: 0.81 gives floor(0.19 * 3) + 4 = 4.
// size_within() then bounds the result for extreme settings.
size_t HalationKernel::get_dilate_size(const TextureDesc& desc) const {
  return MorphKernel::size_within(std::floor((1.0f - norm(state().halation.exposure.high)) * 3.0f) + 4.0f, desc);
}

void HalationKernel::process() {
  require_textures("HalationKernel");
  const std::shared_ptr<TextureHolder> source = get_source();
  const State::Halation& h = state().halation;
  const CommandQueue queue = get_command_queue();
  const bool wait = get_wait_completed();
  const std::string& library = get_library_path();
  const float smoothness = norm(h.edge_blending);
  const float amplify = 1.0f + norm(h.power);

  alloc_textures();
  if (layer_texture_ != source) ResampleKernel::process();  // source -> layer
  // Smoothness blends the layer with an eroded copy of itself; at 0 the blends would give the
  // layer back unchanged, so neither they nor the erosions run.
  if (smoothness != 0.0f) {
    // The eroded copy goes into the work texture so that the layer is still intact as the base of
    // the blend.
    ErodeKernel(queue, 1, 1, wait, library).process(layer_texture_, work_texture_);
    blend_kernel_->set_opacity(smoothness);
    blend_kernel_->set_overlay(work_texture_);
    blend_kernel_->process(layer_texture_, layer_texture_);
  }
  // Reads the full-size source, not the layer, so the mask does not depend on the reduction or the
  // smoothing.
  mask_kernel_->process(source, mask_texture_);
  DilateKernel(queue, mask_texture_, mask_texture_, get_dilate_size(mask_texture_->get_desc()), 1, wait, library)
      .process();

  // Made with no transform (nothing compressed, nothing undone) and the raw diffusion as red radius;
  // both are replaced before the first run.
  GaussianBlur blur(queue, nullptr, nullptr, {h.local_diffusion.value, 0.0f, 0.0f, 0.0f}, ChannelsDesc::Transform{},
                    VLBR_EdgeClamp, 1e-8f, wait, library);
  float red = 0.0f, green = 0.0f;
  get_relations(red, green);
  // A copy, because the constant is shared by all instances. With power 0.5 the red alpha becomes
  // 6.35 * 1.5 = 9.525.
  ChannelsDesc::Transform first = first_blur_transform;
  first.alpha[0] *= amplify;
  first.alpha[1] *= amplify;
  blur.set_transform(first);
  blur.set_radius({red, green, 0.0f, 0.0f});
  blur.process(mask_texture_, mask_texture_);
  // The eroded copy in the work texture is no longer needed and is replaced by the contrast image.
  contrast_kernel_->process(layer_texture_, work_texture_);
  // The first halo blur uses the same transform and radii as the mask blur, so it has to run
  // before they are changed below.
  blur.process(work_texture_, work_texture_);
  blur.set_transform(second_blur_transform);
  // The second halo blur is widened by the power: with the defaults red is 1.5 * 2.574 = 3.861.
  blur.set_radius({amplify * red, amplify * green, 0.0f, 0.0f});
  blur.process(work_texture_, work_texture_);

  // Waits until the contrast pass has read the layer. The erosion runs in place this time, because
  // the work texture now holds the halo.
  if (smoothness != 0.0f) {
    ErodeKernel(queue, layer_texture_, layer_texture_, 1, 1, wait, library).process();
    blend_kernel_->set_opacity(smoothness);
    blend_kernel_->set_overlay(layer_texture_);
    blend_kernel_->process(source, layer_texture_);
  }
  // The callback binds layer, halo and mask, so the textures are released only after this
  // dispatch.
  layer_kernel_->process(source, get_destination());
  free_textures();
}

}  // namespace velumbra
