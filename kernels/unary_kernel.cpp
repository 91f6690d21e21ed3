/*
 * Runs a separable filter over the four channels of a texture as a chain of device passes, with
 * weights and scales computed on the host. The setters do the host work: they refresh weights,
 * scales and mask and pass them on to the split and merge kernels if those exist. A run then
 * splits, convolves each filtered plane out to an intermediate plane and back, and merges. A null
 * weight buffer is the shared mark for "no filtering in this direction"; the transform, the tap
 * choice and the in-place decision all read it.
 */
#include "kernels/unary_kernel.h"


namespace velumbra {

UnaryKernel::UnaryKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                         const std::shared_ptr<TextureHolder>& destination, const Options& options,
                         const ChannelsDesc::Transform& transform, bool wait_until_completed,
                         const std::string& library_path)
    : PassKernel(command_queue, source, destination, wait_until_completed, library_path),
      options_(options),
      transform_(transform),
      library_path_(library_path),
      convolve_horizontal_(std::make_shared<Function>(command_queue, "kernel_convolve_horizontal",
                                                      wait_until_completed, library_path)),
      convolve_vertical_(std::make_shared<Function>(command_queue, "kernel_convolve_vertical",
                                                    wait_until_completed, library_path)),
      convolve_horizontal4_(std::make_shared<Function>(command_queue, "kernel_convolve_horizontal4",
                                                       wait_until_completed, library_path)),
      convolve_vertical4_(std::make_shared<Function>(command_queue, "kernel_convolve_vertical4",
                                                     wait_until_completed, library_path)) {
  // No split or merge kernel exists yet, so this only prepares the mask, weights and scales;
  // attach_source hands the scales over when it makes the split kernel.
  update_mask();
  recompute_weights();
}

UnaryKernel::UnaryKernel(CommandQueue command_queue, const Options& options,
                         const ChannelsDesc::Transform& transform, bool wait_until_completed,
                         const std::string& library_path)
    : UnaryKernel(command_queue, nullptr, nullptr, options, transform, wait_until_completed, library_path) {}

void UnaryKernel::update_mask() {
  mask_ = MaskBinding(get_command_queue(), options_.mask);
}

void UnaryKernel::update_weights(const WeightFunction& function, int channel, Weights& weights, float& scale) {
  if (!function) return;
  std::vector<float> list;
  scale = function(channel, list, options_.user_data);
  weights.count = static_cast<int>(list.size());
  // An empty list drops the buffer and overrides the scale the function returned with 1, so a
  // direction without taps is not reduced either.
  if (list.empty()) {
    weights.buffer.reset();
    scale = 1.0f;
    return;
  }
  // The gain goes into the uploaded taps, which are always built from a fresh list, so repeated
  // changes of amplify do not accumulate.
  for (float& w : list) w *= options_.amplify;
  weights.buffer = MemoryHolder::Make(get_command_queue(), list.data(), list.size() * sizeof(float));
}

void UnaryKernel::recompute_weights() {
  // The weight functions run only when user data is present; without it, weights and scales stay
  // as they are and only the transforms below are passed on.
  if (options_.user_data.has_value()) {
    for (int i = 0; i < 4; ++i) {
      update_weights(options_.horizontal, i, horizontal_weights_[i], scales_[i].x);
      update_weights(options_.vertical, i, vertical_weights_[i], scales_[i].y);
    }
    if (input_) input_->set_scale(scales_);
    refresh_intermediate();
  }
  // Must follow the weight update, because bound_transform decides from the new buffers which
  // channels are active.
  if (input_) input_->set_transform(bound_transform());
  if (output_) output_->set_transform(bound_transform().inverted());
}

// The transform the split and merge bind: a channel that is not filtered skips it both ways, so it
// comes back exactly as it went in, without a logarithm and an exponential per texel.
ChannelsDesc::Transform UnaryKernel::bound_transform() const {
  // Works on a copy, so transform_ keeps the caller's flags and a channel that gains weights later
  // gets its own flag back.
  ChannelsDesc::Transform transform = transform_;
  for (size_t i = 0; i < 4; ++i)
    if (!horizontal_weights_[i].buffer && !vertical_weights_[i].buffer) transform.active[i] = 0u;
  return transform;
}

// Keeps the intermediate planes the same size as the split's planes, which change with the source
// and the scales. They are made anew when missing, as after every completed run, or when any of
// the four sizes differs.
void UnaryKernel::refresh_intermediate() {
  if (!input_ || !input_->get_channels()) return;
  const auto& split = input_->get_channels();
  bool same = static_cast<bool>(intermediate_);
  for (int i = 0; same && i < 4; ++i)
    same = intermediate_->get_width(i) == split->get_width(i) && intermediate_->get_height(i) == split->get_height(i);
  if (!same) intermediate_ = split->get_desc().make(get_command_queue());
}

void UnaryKernel::attach_source(const std::shared_ptr<TextureHolder>& source) {
  if (!source) return;
  if (input_) {
    input_->set_scale(scales_);
    input_->set_source(source);
    input_->set_destination(nullptr);
  } else {
    input_ = std::make_shared<ChannelsInput>(get_command_queue(), source, bound_transform(), scales_,
                                             get_wait_completed(), library_path_);
  }
  refresh_intermediate();
}

void UnaryKernel::attach_destination(const std::shared_ptr<TextureHolder>& destination) {
  // The merge kernel reads the split's planes, so it cannot be made before the split kernel; a
  // destination set earlier is not attached here.
  if (!input_) return;
  if (output_) {
    output_->set_destination(destination);
    output_->set_channels(input_->get_channels());
  } else {
    output_ = std::make_shared<ChannelsOutput>(get_command_queue(), destination, input_->get_channels(),
                                               bound_transform().inverted(), get_wait_completed(), library_path_);
  }
}

void UnaryKernel::set_source(const std::shared_ptr<TextureHolder>& source) {
  // Compared before source_desc_ is overwritten. A null source clears the description, so the next
  // real source counts as changed and its weights are recomputed.
  const bool changed = source && (!source_desc_ || *source_desc_ != source->get_desc());
  source_desc_ = source ? std::optional<TextureDesc>(source->get_desc()) : std::nullopt;
  PassKernel::set_source(source);
  if (!source) return;
  // Comes before attach_source so that the split kernel receives the scales belonging to this
  // source, not the previous ones.
  if (changed) recompute_weights();
  attach_source(source);
}

void UnaryKernel::set_destination(const std::shared_ptr<TextureHolder>& destination) {
  PassKernel::set_destination(destination);
  attach_destination(destination);
}

void UnaryKernel::set_options(const Options& options) {
  options_ = options;
  update_mask();
  recompute_weights();
}

void UnaryKernel::set_user_data(const std::optional<std::any>& user_data) {
  options_.user_data = user_data;
  recompute_weights();
}

void UnaryKernel::set_amplify(float amplify) {
  options_.amplify = amplify;
  recompute_weights();
}

void UnaryKernel::set_mask(const std::shared_ptr<TextureHolder>& mask) {
  options_.mask = mask;
  update_mask();
}

void UnaryKernel::set_transform(const ChannelsDesc::Transform& transform) {
  transform_ = transform;
  recompute_weights();
}

const std::shared_ptr<MemoryHolder>& UnaryKernel::taps(const Weights& weights) {
  if (weights.buffer) return weights.buffer;
  // Made on first use, then shared by every channel and direction that lacks weights.
  if (!identity_) {
    const float one = 1.0f;
    identity_ = MemoryHolder::Make(get_command_queue(), &one, sizeof one);
  }
  return identity_;
}

void UnaryKernel::convolve(Function& function, int channel, const std::shared_ptr<MemoryHolder>& input,
                           const std::shared_ptr<MemoryHolder>& output, const Weights& weights, bool four_texels) {
  const auto width = static_cast<int>(intermediate_->get_width(channel));
  const auto height = static_cast<int>(intermediate_->get_height(channel));
  function.execute([&](CommandEncoder& encoder) {
    encoder.set(input, 0);
    encoder.set(output, 1);
    encoder.set(width, 2);
    encoder.set(height, 3);
    encoder.set(taps(weights), 4);
    // Has to agree with taps(): without a buffer the stored count is 0, while the substitute
    // kernel holds one tap.
    encoder.set(weights.buffer ? weights.count : 1, 5);
    encoder.set(static_cast<int>(options_.edge_mode), 6);
    // Rounds up so a partial group at the row end still gets a work-item: width 1920 gives 480
    // items, 1921 gives 481. The mask arguments below are not bound for these kernels.
    if (four_texels) return CommandEncoder::Size{(size_t(width) + 3) / 4, size_t(height), 1};
    encoder.set(mask_.present, 7);
    encoder.set(mask_.texture, 8);
    encoder.set(channel, 9);
    return CommandEncoder::Size{size_t(width), size_t(height), 1};
  });
}

int UnaryKernel::in_place_channels() const {
  const auto& texture = get_source();
  if (!texture || texture != get_destination() || texture->get_depth() != 1 || mask_.present || transform_.mask ||
      transform_.direction == VLBR_ChannelInverse)
    return -1;
  int channels = 0;
  for (int i = 0; i < 4; ++i) {
    if (!horizontal_weights_[i].buffer && !vertical_weights_[i].buffer) continue;
    // Only filtered channels are tested; a reduced plane rules out the whole run in place, not
    // just its own channel.
    if (scales_[i] != ChannelsDesc::Scale{}) return -1;
    // Channels 0 and 2 give 1 | 4 = 5. A result of 0 means nothing is filtered, which differs from
    // -1, where the full split and merge must run.
    channels |= 1 << i;
  }
  return channels;
}

void UnaryKernel::process_in_place(int channels) {
  if (channels == 0) return;  // nothing filtered: the texture already holds the result
  input_->split_planes(channels);
  refresh_intermediate();
  const auto& split = input_->get_channels();
  for (int i = 0; i < 4; ++i) {
    if (!(channels & (1 << i))) continue;
    // The horizontal pass writes to the intermediate plane and the vertical one writes back, so
    // the result ends in the split's plane, where the merge reads it.
    convolve(*convolve_horizontal4_, i, split->at(i), intermediate_->at(i), horizontal_weights_[i], true);
    convolve(*convolve_vertical4_, i, intermediate_->at(i), split->at(i), vertical_weights_[i], true);
  }
  intermediate_.reset();
  attach_destination(get_destination());
  output_->merge_planes(channels);
}

void UnaryKernel::process() {
  // Repeated on each run so the split kernel has the current source and scales, and so the
  // intermediate planes released by the last run exist again.
  attach_source(get_source());
  if (!input_ || !output_) return;
  if (const int channels = in_place_channels(); channels >= 0) return process_in_place(channels);
  input_->process();
  refresh_intermediate();
  const auto& split = input_->get_channels();
  for (int i = 0; i < static_cast<int>(split->size()); ++i) {
    if (!split->at(i)) continue;
    const Weights& horizontal = horizontal_weights_[i];
    const Weights& vertical = vertical_weights_[i];
    // An unfiltered channel stays in its split plane as it is and is merged from there.
    if (!horizontal.buffer && !vertical.buffer) continue;
    convolve(*convolve_horizontal_, i, split->at(i), intermediate_->at(i), horizontal);
    convolve(*convolve_vertical_, i, intermediate_->at(i), split->at(i), vertical);
  }
  // Both passes are done with the intermediate planes, so this reference is dropped before the
  // merge instead of being held between runs.
  intermediate_.reset();
  // Points the merge at the planes the split holds now, which may not be those it was given when
  // the destination was set.
  attach_destination(get_destination());
  output_->process();
}

}  // namespace velumbra
