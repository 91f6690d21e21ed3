#include "kernels/channels.h"

#include <cmath>
#include <stdexcept>


namespace velumbra {
namespace {

size_t channel_extent(size_t size, float scale) {
  if (size == 0) return 0;
  const float product = static_cast<float>(size) * scale;
  return std::isfinite(product) && product >= 1.0f ? static_cast<size_t>(std::floor(product)) : 1;
}

// The transform's arguments of one channel, the same eight in the same order for the split and the
// merge from index `first` on: alpha, beta, the switch (0 when that side is disabled), direction,
// type, the mask-present flag, the mask and log1p(alpha). The last is the curve's scale for every
// texel when there is no mask; made once here, it spares each texel a logarithm, which was the
// largest part of a split or merge on the CPU device.
void bind_transform(CommandEncoder& encoder, int first, const ChannelsDesc::Transform& transform,
                    const MaskBinding& mask, int channel, bool enabled) {
  encoder.set(transform.alpha[channel], first);
  encoder.set(transform.beta[channel], first + 1);
  encoder.set(static_cast<unsigned int>(enabled ? transform.active[channel] : 0u), first + 2);
  encoder.set(static_cast<int>(transform.direction), first + 3);
  encoder.set(static_cast<int>(transform.type), first + 4);
  encoder.set(mask.present, first + 5);
  encoder.set(mask.texture, first + 6);
  const float alpha = transform.alpha[channel];
  encoder.set(std::isfinite(alpha) && alpha > 0.0f ? std::log1p(alpha) : 0.0f, first + 7);
}

}  // namespace

ChannelsDesc::Transform ChannelsDesc::Transform::inverted() const {
  Transform t = *this;
  t.direction = direction == VLBR_ChannelForward   ? VLBR_ChannelInverse
                : direction == VLBR_ChannelInverse ? VLBR_ChannelForward
                                                   : VLBR_ChannelNone;
  return t;
}

size_t ChannelsDesc::channel_width(int index) const { return channel_extent(width, scale.at(index).x); }
size_t ChannelsDesc::channel_height(int index) const { return channel_extent(height, scale.at(index).y); }

uint64_t ChannelsDesc::get_hash() const {
  uint64_t hash = uint64_t(width) * 1000000000ull + uint64_t(height) * 10000000ull;
  for (int i = 0; i < 4; ++i) {
    const auto term = static_cast<uint64_t>(scale[i].x * 10000.0f + scale[i].y * 100.0f);
    hash += term << i;
  }
  return hash;
}

std::shared_ptr<ChannelsHolder> ChannelsDesc::make(CommandQueue command_queue) const {
  return ChannelsHolder::Make(command_queue, *this);
}

namespace impl {

class ChannelsHolder final : public velumbra::ChannelsHolder {
 public:
  ChannelsHolder(CommandQueue command_queue, const ChannelsDesc& desc) : desc_(desc) {
    for (int i = 0; i < 4; ++i) {
      width_[i] = desc.channel_width(i);
      height_[i] = desc.channel_height(i);
      if (width_[i] * height_[i] != 0)
        buffers_[i] = MemoryHolder::Make(command_queue, width_[i] * height_[i] * sizeof(float));
    }
  }

  size_t get_width(int index) const override { return width_.at(index); }
  size_t get_height(int index) const override { return height_.at(index); }
  ChannelsDesc::Scale get_scale(int index) const override { return desc_.scale.at(index); }
  ChannelsDesc get_desc() const override { return desc_; }
  std::shared_ptr<MemoryHolder>& at(int index) override { return buffers_.at(index); }
  const std::shared_ptr<MemoryHolder>& at(int index) const override { return buffers_.at(index); }
  size_t size() const override { return buffers_.size(); }

 private:
  ChannelsDesc desc_;
  std::array<size_t, 4> width_{};
  std::array<size_t, 4> height_{};
  std::array<std::shared_ptr<MemoryHolder>, 4> buffers_;
};

}  // namespace impl

std::shared_ptr<ChannelsHolder> ChannelsHolder::Make(CommandQueue command_queue, const ChannelsDesc& desc) {
  return std::make_shared<impl::ChannelsHolder>(command_queue, desc);
}

std::shared_ptr<ChannelsHolder> ChannelsHolder::Make(CommandQueue command_queue, size_t width, size_t height) {
  return Make(command_queue, ChannelsDesc{width, height, {}});
}

// ---- split ----

ChannelsInput::ChannelsInput(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                             const ChannelsDesc::Transform& transform, ChannelsDesc::Scales scale,
                             bool wait_until_completed, const std::string& library_path)
    : Kernel(command_queue, "image_to_one_channel", source, nullptr, wait_until_completed, library_path),
      width_(source ? source->get_width() : 0),
      height_(source ? source->get_height() : 0),
      scale_(scale) {
  set_transform(transform);
}

void ChannelsInput::set_source(const std::shared_ptr<TextureHolder>& source) {
  Kernel::set_source(source);
  width_ = source ? source->get_width() : 0;
  height_ = source ? source->get_height() : 0;
  if (channels_ && (!source || channels_->get_desc().width != width_ || channels_->get_desc().height != height_))
    channels_.reset();
}

void ChannelsInput::set_destination(const std::shared_ptr<TextureHolder>&) { Kernel::set_destination(nullptr); }

void ChannelsInput::set_scale(ChannelsDesc::Scales scale) {
  if (scale != scale_) channels_.reset();
  scale_ = scale;
}

void ChannelsInput::set_transform(const ChannelsDesc::Transform& transform) {
  transform_ = transform;
  mask_ = MaskBinding(get_command_queue(), transform.mask);
}

ChannelsDesc::Transform ChannelsInput::get_transform() const { return transform_; }

void ChannelsInput::process() {
  if (!channels_) channels_ = ChannelsHolder::Make(get_command_queue(), ChannelsDesc{width_, height_, scale_});
  for (int i = 0; i < static_cast<int>(channels_->size()); ++i) {
    const auto& plane = channels_->at(i);
    if (!plane) continue;
    const auto width = static_cast<int>(channels_->get_width(i));
    const auto height = static_cast<int>(channels_->get_height(i));
    execute([&](CommandEncoder& encoder) {
      encoder.set(get_source(), 0);
      encoder.set(plane, 1);
      encoder.set(width, 2);
      encoder.set(height, 3);
      encoder.set(i, 4);
      bind_transform(encoder, 5, transform_, mask_, i, transform_.input_enabled);
      return CommandEncoder::Size{size_t(width), size_t(height), 1};
    });
  }
}

// ---- merge ----

ChannelsOutput::ChannelsOutput(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& destination,
                               const std::shared_ptr<ChannelsHolder>& channels,
                               const ChannelsDesc::Transform& transform, bool wait_until_completed,
                               const std::string& library_path)
    : Kernel(command_queue, "one_channel_to_image", nullptr, destination, wait_until_completed, library_path),
      channels_(channels) {
  set_transform(transform);
}

void ChannelsOutput::set_source(const std::shared_ptr<TextureHolder>&) { Kernel::set_source(nullptr); }

void ChannelsOutput::set_transform(const ChannelsDesc::Transform& transform) {
  transform_ = transform;
  mask_ = MaskBinding(get_command_queue(), transform.mask);
}

void ChannelsOutput::set_channels(const std::shared_ptr<ChannelsHolder>& channels) { channels_ = channels; }

ChannelsDesc::Transform ChannelsOutput::get_transform() const { return transform_; }

void ChannelsOutput::process() {
  if (!channels_) return;
  const auto& destination = get_destination();
  if (!destination) throw std::runtime_error("ChannelsOutput: no destination texture to merge the channels into");
  const CommandEncoder::Size grid{destination->get_width(), destination->get_height(), destination->get_depth()};
  for (int i = 0; i < static_cast<int>(channels_->size()); ++i) {
    const auto& plane = channels_->at(i);
    if (!plane) continue;
    execute([&](CommandEncoder& encoder) {
      encoder.set(destination, 0);
      encoder.set(destination, 1);
      encoder.set(plane, 2);
      encoder.set(static_cast<int>(channels_->get_width(i)), 3);
      encoder.set(static_cast<int>(channels_->get_height(i)), 4);
      encoder.set(i, 5);
      bind_transform(encoder, 6, transform_, mask_, i, transform_.output_enabled);
      return grid;
    });
  }
}

}  // namespace velumbra
