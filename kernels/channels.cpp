/*
 * Splits a texture into four float planes and merges planes back into a texture, with a value
 * transform that can act on either side. Both process() methods group planes by size: without a
 * mask, those as large as the texture share one straight-line dispatch, and the others take the
 * kernel's general function. split_planes() and merge_planes() go channel by channel instead. The
 * split makes its channel set on demand and drops it when the source size or the scales change,
 * while the merge works on the set it is given. Sets of channels travel as bit masks, bit i for
 * plane i, and the argument indices bound here must match the device functions.
 */
#include "kernels/channels.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace velumbra {
namespace {

// An empty side stays 0, which later leaves the channel without a buffer. Any other side is cut to
// whole texels but kept at 1 or more: 5 at scale 0.5 gives 2, and 3 at scale 0.25 gives 0.75 and
// so 1.
size_t channel_extent(size_t size, float scale) {
  if (size == 0) return 0;
  const float product = static_cast<float>(size) * scale;
  // The finite test guards the cast, as converting NaN or infinity to size_t is undefined. Those
  // products, and negative ones, end as 1.
  return std::isfinite(product) && product >= 1.0f ? static_cast<size_t>(std::floor(product)) : 1;
}

// The transform's arguments from index `first` on, the same for every split and merge: alpha,
// beta, the switches, direction, type, then (with `mask`) the mask-present flag and the mask, and
// last log1p(alpha). A channel the dispatch does not write (every channel, when that side is
// disabled) binds switch 0. log1p(alpha) is the curve's scale for every texel when there is no
// mask; made once here, it spares each texel a logarithm.
float log_alpha_of(float alpha) { return std::isfinite(alpha) && alpha > 0.0f ? std::log1p(alpha) : 0.0f; }

void bind_transform(CommandEncoder& encoder, int first, const ChannelsDesc::Transform& transform, int channels,
                    bool enabled, const MaskBinding* mask) {
  // A copy, because the switches are cleared per dispatch while the caller's transform is bound
  // again for the next group.
  math::uint4 active = transform.active;
  math::float4 log_alpha;
  for (int i = 0; i < 4; ++i) {
    // With channels = 5 (binary 0101) the switches 0 and 2 survive and 1 and 3 become 0.
    if (!enabled || !(channels & (1 << i))) active[i] = 0u;
    log_alpha[i] = log_alpha_of(transform.alpha[i]);
  }
  encoder.set(transform.alpha, first);
  encoder.set(transform.beta, first + 1);
  encoder.set(active, first + 2);
  encoder.set(static_cast<int>(transform.direction), first + 3);
  encoder.set(static_cast<int>(transform.type), first + 4);
  if (mask) {
    encoder.set(mask->present, first + 5);
    encoder.set(mask->texture, first + 6);
  }
  // Without a mask its two slots do not exist and the logarithm moves up: first = 6 puts it at 11,
  // while first = 8 with a mask puts it at 15.
  encoder.set(log_alpha, first + (mask ? 7 : 5));
}

// The channels of the set whose planes have that size.
int channels_of_size(const ChannelsHolder& channels, size_t width, size_t height) {
  // Planes without a buffer stay out of the result, so its bits can be bound directly. For 64 x
  // 64, with planes 0 to 2 of that size and plane 3 at 32 x 32, the result is 7.
  int group = 0;
  for (int i = 0; i < static_cast<int>(channels.size()); ++i)
    if (channels.at(i) && channels.get_width(i) == width && channels.get_height(i) == height) group |= 1 << i;
  return group;
}

// Binds the four planes from index `first` on; a channel outside `group` (which the dispatch
// neither reads nor writes) is bound as the group's first plane.
void bind_planes(CommandEncoder& encoder, int first, const ChannelsHolder& channels, int group) {
  // Finds the lowest channel of the group, which has to hold at least one. Group 12 (binary 1100)
  // stops at 2, so indices 0 and 1 are filled with plane 2, and every argument has a buffer.
  int any = 0;
  while (any < 3 && !(group & (1 << any))) ++any;
  for (int i = 0; i < 4; ++i) encoder.set(channels.at(group & (1 << i) ? i : any), first + i);
}

}  // namespace

void bind_channel_transform(CommandEncoder& encoder, int first, const ChannelsDesc::Transform& transform,
                            int channel, bool enabled, VLBR_ChannelDirection way) {
  const auto i = static_cast<size_t>(channel);
  // The one-plane functions get neither a type nor a direction, so both are folded into the switch
  // here. A direction of none never equals `way` and leaves the values unchanged.
  const bool on = enabled && transform.active[i] != 0u && transform.type == VLBR_ChannelTransformLog &&
                  transform.direction == way;
  encoder.set(transform.alpha[i], first);
  encoder.set(transform.beta[i], first + 1);
  encoder.set(on ? 1u : 0u, first + 2);
  encoder.set(log_alpha_of(transform.alpha[i]), first + 3);
}

namespace {

// The one-plane passes of `function` for the channels of `channels`, between a texture and planes
// of its size, the transform taken one way.
void run_plane_passes(Function& function, const char* pass, const std::shared_ptr<TextureHolder>& texture,
                      const ChannelsHolder& planes, int channels, const ChannelsDesc::Transform& transform,
                      bool enabled, VLBR_ChannelDirection way) {
  // Nothing below binds a mask, and a transform of the opposite direction would merely be switched
  // off, so both are refused before the first dispatch. A direction of none passes and gives a
  // plain copy.
  if (transform.mask || (transform.direction != way && transform.direction != VLBR_ChannelNone))
    throw std::logic_error(std::string(pass) + ": a transform with a mask or of the other direction");
  const size_t width = texture->get_width(), height = texture->get_height();
  for (int i = 0; i < static_cast<int>(planes.size()); ++i) {
    if (!(channels & (1 << i))) continue;
    // Checked plane by plane, so the channels before a mismatched one have already been dispatched
    // when this throws.
    if (!planes.at(i) || planes.get_width(i) != width || planes.get_height(i) != height)
      throw std::logic_error(std::string(pass) + ": plane " + std::to_string(i) + " is not of the texture's size");
    function.execute([&](CommandEncoder& encoder) {
      encoder.set(texture, 0);
      encoder.set(planes.at(i), 1);
      encoder.set(i, 2);
      bind_channel_transform(encoder, 3, transform, i, enabled, way);
      return CommandEncoder::Size{width, height, 1};
    });
  }
}

}  // namespace

// Only the direction changes; the mask, the curve parameters and both enable flags carry over, so
// one transform can configure a split and its matching merge.
ChannelsDesc::Transform ChannelsDesc::Transform::inverted() const {
  Transform t = *this;
  t.direction = direction == VLBR_ChannelForward   ? VLBR_ChannelInverse
                : direction == VLBR_ChannelInverse ? VLBR_ChannelForward
                                                   : VLBR_ChannelNone;
  return t;
}

size_t ChannelsDesc::channel_width(int index) const { return channel_extent(width, scale.at(index).x); }
size_t ChannelsDesc::channel_height(int index) const { return channel_extent(height, scale.at(index).y); }

// Equal descriptors hash alike, but equal hashes do not prove equal descriptors: with the same
// scales, 1 x 101 and 2 x 1 collide. A 2 x 3 descriptor at full scale gives 2030000000 + 10100 x
// (1 + 2 + 4 + 8) = 2030151500.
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

// Sizes and buffers are settled in the constructor and nothing here resizes them afterwards, so
// another image size or scale needs a new holder.
class ChannelsHolder final : public velumbra::ChannelsHolder {
 public:
  ChannelsHolder(CommandQueue command_queue, const ChannelsDesc& desc) : desc_(desc) {
    for (int i = 0; i < 4; ++i) {
      width_[i] = desc.channel_width(i);
      height_[i] = desc.channel_height(i);
      // A plane of no area keeps an empty pointer, which the split and the merge test to leave it
      // out. A 4 x 2 plane takes 32 bytes.
      if (width_[i] * height_[i] != 0)
        buffers_[i] = MemoryHolder::Make(command_queue, width_[i] * height_[i] * sizeof(float));
    }
  }

  size_t get_width(int index) const override { return width_.at(index); }
  size_t get_height(int index) const override { return height_.at(index); }
  ChannelsDesc::Scale get_scale(int index) const override { return desc_.scale.at(index); }
  ChannelsDesc get_desc() const override { return desc_; }
  // The reference lets a caller replace the buffer itself; the recorded width and height do not
  // follow, so a replacement must fit them.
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
  // The empty braces leave each scale factor at its default of 1, so all four planes get the full
  // size.
  return Make(command_queue, ChannelsDesc{width, height, {}});
}

// ---- split ----

ChannelsInput::ChannelsInput(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                             const ChannelsDesc::Transform& transform, ChannelsDesc::Scales scale,
                             bool wait_until_completed, const std::string& library_path)
    : Kernel(command_queue, "image_to_one_channel", source, nullptr, wait_until_completed, library_path),
      width_(source ? source->get_width() : 0),
      height_(source ? source->get_height() : 0),
      scale_(scale),
      whole_(std::make_shared<Function>(command_queue, "image_to_channels", wait_until_completed, library_path)),
      plane_(std::make_shared<Function>(command_queue, "image_to_plane", wait_until_completed, library_path)) {
  // Called from a constructor, this runs the set_transform of this class even if a derived class
  // overrides it. It also builds the mask binding.
  set_transform(transform);
}

void ChannelsInput::set_source(const std::shared_ptr<TextureHolder>& source) {
  Kernel::set_source(source);
  width_ = source ? source->get_width() : 0;
  height_ = source ? source->get_height() : 0;
  // A new source of the same size keeps the planes, so switching between equally sized images
  // allocates nothing.
  if (channels_ && (!source || channels_->get_desc().width != width_ || channels_->get_desc().height != height_))
    channels_.reset();
}

void ChannelsInput::set_destination(const std::shared_ptr<TextureHolder>&) { Kernel::set_destination(nullptr); }

void ChannelsInput::set_scale(ChannelsDesc::Scales scale) {
  // Compared before the assignment below, since planes made for other scales have the wrong sizes.
  // The next split makes a new set.
  if (scale != scale_) channels_.reset();
  scale_ = scale;
}

void ChannelsInput::set_transform(const ChannelsDesc::Transform& transform) {
  transform_ = transform;
  // Rebuilt with each transform, so the present flag that picks the path in process() cannot lag
  // behind the mask.
  mask_ = MaskBinding(get_command_queue(), transform.mask);
}

ChannelsDesc::Transform ChannelsInput::get_transform() const { return transform_; }

// One dispatch per plane size, writing every plane of that size: a split whose planes share the
// source's size (the usual case) reads each source texel once. The planes of the source's size
// take the straight-line "image_to_channels" unless there is a mask.
void ChannelsInput::process() {
  // Without a source the size is 0 x 0, no plane gets a buffer and the loop dispatches nothing.
  if (!channels_) channels_ = ChannelsHolder::Make(get_command_queue(), ChannelsDesc{width_, height_, scale_});
  const auto& source = get_source();
  int written = 0;
  for (int first = 0; first < static_cast<int>(channels_->size()); ++first) {
    // Planes already written with an earlier one of the same size are passed over. If planes 0 and
    // 2 share one size and 1 and 3 another, the loop dispatches twice, for groups 5 and 10.
    if (!channels_->at(first) || (written & (1 << first))) continue;
    const size_t width = channels_->get_width(first), height = channels_->get_height(first);
    const int group = channels_of_size(*channels_, width, height);
    written |= group;
    // This function is given no plane size and no mask, so it fits only where plane and source
    // texels correspond one to one.
    if (!mask_.present && width == width_ && height == height_) {
      whole_->execute([&](CommandEncoder& encoder) {
        encoder.set(source, 0);
        bind_planes(encoder, 1, *channels_, group);
        encoder.set(group, 5);
        bind_transform(encoder, 6, transform_, group, transform_.input_enabled, nullptr);
        return CommandEncoder::Size{width, height, 1};
      });
      continue;
    }
    // The kernel's own function takes the plane size as well, as the dispatch grid is the plane's
    // and may be smaller than the source.
    execute([&](CommandEncoder& encoder) {
      encoder.set(source, 0);
      bind_planes(encoder, 1, *channels_, group);
      encoder.set(static_cast<int>(width), 5);
      encoder.set(static_cast<int>(height), 6);
      encoder.set(group, 7);
      bind_transform(encoder, 8, transform_, group, transform_.input_enabled, &mask_);
      return CommandEncoder::Size{width, height, 1};
    });
  }
}

void ChannelsInput::split_planes(int channels) {
  // Lets this run without an earlier process(). In a set made here, the planes outside `channels`
  // are not written.
  if (!channels_) channels_ = ChannelsHolder::Make(get_command_queue(), ChannelsDesc{width_, height_, scale_});
  run_plane_passes(*plane_, "ChannelsInput::split_planes", get_source(), *channels_, channels, transform_,
                   transform_.input_enabled, VLBR_ChannelForward);
}

// ---- merge ----

ChannelsOutput::ChannelsOutput(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& destination,
                               const std::shared_ptr<ChannelsHolder>& channels,
                               const ChannelsDesc::Transform& transform, bool wait_until_completed,
                               const std::string& library_path)
    : Kernel(command_queue, "one_channel_to_image", nullptr, destination, wait_until_completed, library_path),
      channels_(channels),
      whole_(std::make_shared<Function>(command_queue, "channels_to_image", wait_until_completed, library_path)),
      plane_(std::make_shared<Function>(command_queue, "plane_to_image", wait_until_completed, library_path)) {
  set_transform(transform);
}

void ChannelsOutput::set_source(const std::shared_ptr<TextureHolder>&) { Kernel::set_source(nullptr); }

void ChannelsOutput::set_transform(const ChannelsDesc::Transform& transform) {
  transform_ = transform;
  mask_ = MaskBinding(get_command_queue(), transform.mask);
}

// An empty set is accepted and turns process() and merge_planes() into no-ops.
void ChannelsOutput::set_channels(const std::shared_ptr<ChannelsHolder>& channels) { channels_ = channels; }

ChannelsDesc::Transform ChannelsOutput::get_transform() const { return transform_; }

void ChannelsOutput::merge_planes(int channels) {
  if (!channels_) return;
  if (!get_destination()) throw std::runtime_error("ChannelsOutput: no destination texture to merge the channels into");
  // The transform has to be inverse or none already; that of a forward split goes through
  // inverted() first.
  run_plane_passes(*plane_, "ChannelsOutput::merge_planes", get_destination(), *channels_, channels, transform_,
                   transform_.output_enabled, VLBR_ChannelInverse);
}

// The planes of the destination's size through the straight-line "channels_to_image" (unless
// there is a mask), then the others, read bilinearly, through the general merge: one dispatch in
// the usual case of planes all of one size.
void ChannelsOutput::process() {
  if (!channels_) return;
  const auto& destination = get_destination();
  if (!destination) throw std::runtime_error("ChannelsOutput: no destination texture to merge the channels into");
  const CommandEncoder::Size grid{destination->get_width(), destination->get_height(), destination->get_depth()};
  int planes = 0;
  for (int i = 0; i < static_cast<int>(channels_->size()); ++i)
    if (channels_->at(i)) planes |= 1 << i;
  // With a mask this is 0, which sends every plane through the general merge below.
  const int whole = mask_.present ? 0 : channels_of_size(*channels_, grid.width, grid.height);
  if (whole) {
    whole_->execute([&](CommandEncoder& encoder) {
      encoder.set(destination, 0);
      bind_planes(encoder, 1, *channels_, whole);
      encoder.set(whole, 5);
      bind_transform(encoder, 6, transform_, whole, transform_.output_enabled, nullptr);
      return grid;
    });
  }
  // With all four planes present and whole = 7, this leaves 8, so only alpha takes the second
  // dispatch.
  const int rest = planes & ~whole;
  if (rest == 0) return;
  math::int4 widths, heights;
  for (int i = 0; i < 4; ++i) {
    widths[i] = static_cast<int>(channels_->get_width(i));
    heights[i] = static_cast<int>(channels_->get_height(i));
  }
  execute([&](CommandEncoder& encoder) {
    // The same texture fills both slots, so this pass works in place, after the first dispatch has
    // put its channels there.
    encoder.set(destination, 0);
    encoder.set(destination, 1);
    bind_planes(encoder, 2, *channels_, rest);
    encoder.set(widths, 6);
    encoder.set(heights, 7);
    encoder.set(rest, 8);
    // The transform starts at 9 because two textures, four planes, the widths, the heights and the
    // group take 0 to 8.
    bind_transform(encoder, 9, transform_, rest, transform_.output_enabled, &mask_);
    return grid;
  });
}

}  // namespace velumbra
