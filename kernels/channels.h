#pragma once
// An RGBA texture split into four one-channel float planes, each of its own (reduced) size, so
// per-channel filters can work on them; and the two passes that split and merge.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/math.h"
#include "gpu/kernel.h"
#include "gpu/memory.h"
#include "gpu/texture.h"
#include "kernels/kernels_abi.h"
#include "kernels/mask_binding.h"

namespace velumbra {

class ChannelsHolder;

struct ChannelsDesc {
  // The reduction of one channel: factors on the width and the height (1 = full size).
  struct Scale {
    float x = 1.0f;
    float y = 1.0f;
    bool operator==(const Scale&) const = default;
  };
  using Scales = std::array<Scale, 4>;

  // The per-channel value transform applied on the split and undone on the merge; its meaning is
  // documented with VLBR_ChannelTransformType in kernels/kernels_abi.h.
  struct Transform {
    int32_t type = VLBR_ChannelTransformLog;
    math::float4 alpha = math::float4{0.0f, 0.0f, 0.0f, 0.0f};
    math::float4 beta = math::float4{1.0f, 1.0f, 1.0f, 1.0f};
    math::uint4 active = math::uint4{0u, 0u, 0u, 0u};
    int32_t direction = VLBR_ChannelNone;
    std::shared_ptr<TextureHolder> mask;
    bool input_enabled = true;   // false: the split binds 0 as every channel's switch
    bool output_enabled = true;  // the same for the merge

    // The transform a merge needs to undo a split made with this one: direction 0 and 1
    // swapped, every other direction 2.
    Transform inverted() const;
  };

  size_t width = 0;
  size_t height = 0;
  Scales scale{};

  // floor(width x scale.x) by floor(height x scale.y), but at least one texel while the image has
  // any, so a channel reduced far (or given a bad scale) still reaches the merge.
  size_t channel_width(int index) const;
  size_t channel_height(int index) const;

  // width 10^9 + height 10^7 + sum over channels of (x 10^4 + y 100) x 2^i, wrapping.
  uint64_t get_hash() const;
  std::shared_ptr<ChannelsHolder> make(CommandQueue command_queue) const;
};

// Binds channel `channel` of `transform` as the one-plane passes ("image_to_plane",
// "plane_to_image") take it, from index `first` on: alpha, beta, the switch (1 where the transform
// changes that channel in direction `way`, else 0) and log1p(alpha) (0 for an alpha that is no
// positive number).
void bind_channel_transform(CommandEncoder& encoder, int first, const ChannelsDesc::Transform& transform,
                            int channel, bool enabled, VLBR_ChannelDirection way);

// Four one-channel float planes (rows of width_i floats). Indices 4 and above throw
// std::out_of_range.
class ChannelsHolder : public std::enable_shared_from_this<ChannelsHolder> {
 public:
  static std::shared_ptr<ChannelsHolder> Make(CommandQueue command_queue, const ChannelsDesc& desc);
  static std::shared_ptr<ChannelsHolder> Make(CommandQueue command_queue, size_t width, size_t height);

  virtual size_t get_width(int index) const = 0;
  virtual size_t get_height(int index) const = 0;
  virtual ChannelsDesc::Scale get_scale(int index) const = 0;
  virtual ChannelsDesc get_desc() const = 0;
  // The channel's buffer; empty for a channel of an empty image.
  virtual std::shared_ptr<MemoryHolder>& at(int index) = 0;
  virtual const std::shared_ptr<MemoryHolder>& at(int index) const = 0;
  virtual size_t size() const = 0;
  virtual ~ChannelsHolder() = default;
};

// Splits its source into a channel set ("image_to_one_channel"), made on the first process() and
// kept while the source size and the scales stay the same: one dispatch per plane size, writing
// every plane of that size (the planes of the source's size, when there is no mask, through the
// straight-line "image_to_channels", which the device vectorises). It has no destination.
class ChannelsInput : public Kernel {
 public:
  ChannelsInput(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                const ChannelsDesc::Transform& transform, ChannelsDesc::Scales scale, bool wait_until_completed,
                const std::string& library_path);

  void process() override;
  using Kernel::process;
  void set_source(const std::shared_ptr<TextureHolder>& source) override;
  // A split writes planes, never a texture: the destination stays empty whatever it is given.
  void set_destination(const std::shared_ptr<TextureHolder>& destination) override;
  virtual void set_transform(const ChannelsDesc::Transform& transform);
  virtual ChannelsDesc::Transform get_transform() const;

  // Writes only the planes of `channels` (bit 0 red .. bit 3 alpha), each of the source's size, one
  // dispatch each ("image_to_plane"): the split of a convolution in place, which leaves the other
  // channels in the texture. For a transform without a mask and of direction 0 or 2
  // (std::logic_error otherwise, and for a plane of another size).
  void split_planes(int channels);

  void set_scale(ChannelsDesc::Scales scale);
  // The set the last process() wrote; empty before the first one.
  const std::shared_ptr<ChannelsHolder>& get_channels() const { return channels_; }

 private:
  size_t width_ = 0;
  size_t height_ = 0;
  ChannelsDesc::Scales scale_;
  std::shared_ptr<ChannelsHolder> channels_;
  ChannelsDesc::Transform transform_;
  MaskBinding mask_;
  std::shared_ptr<Function> whole_;
  std::shared_ptr<Function> plane_;
};

// Merges a channel set into its destination ("one_channel_to_image"), over the whole destination:
// the planes of the destination's size, when there is no mask, through the straight-line
// "channels_to_image", the others in one more dispatch. It has no source.
class ChannelsOutput : public Kernel {
 public:
  ChannelsOutput(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& destination,
                 const std::shared_ptr<ChannelsHolder>& channels, const ChannelsDesc::Transform& transform,
                 bool wait_until_completed, const std::string& library_path);

  // Throws std::runtime_error when there is a channel set but no destination.
  void process() override;
  using Kernel::process;
  // The merge reads only its channel set: the source stays empty whatever it is given.
  void set_source(const std::shared_ptr<TextureHolder>& source) override;
  virtual void set_transform(const ChannelsDesc::Transform& transform);
  virtual void set_channels(const std::shared_ptr<ChannelsHolder>& channels);
  virtual ChannelsDesc::Transform get_transform() const;

  // Writes only the channels of `channels` into the destination, from planes of its size, one
  // dispatch each ("plane_to_image"), and leaves its other channels as they are: the merge of a
  // convolution in place. For a transform without a mask and of direction 1 or 2
  // (std::logic_error otherwise, and for a plane of another size).
  void merge_planes(int channels);

 private:
  std::shared_ptr<ChannelsHolder> channels_;
  ChannelsDesc::Transform transform_;
  MaskBinding mask_;
  std::shared_ptr<Function> whole_;
  std::shared_ptr<Function> plane_;
};

}  // namespace velumbra
