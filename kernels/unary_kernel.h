#pragma once
// Separable per-channel convolution: split the source into four one-channel planes (each reduced
// by the scale its weight function returns), convolve each plane horizontally then vertically with
// weights computed on the host, and merge the planes into the destination.
//
// In place (the source is the destination, a 2D texture), without a mask, with a forward or no
// transform and every filtered channel at full size, a run touches only the channels it filters:
// each is split into its plane and merged back into its channel alone, by passes of one float a
// texel that the device vectorises; the other channels are already what a whole merge would give
// back (unfiltered, they pass the transform untouched).

#include <any>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gpu/kernel.h"
#include "kernels/channels.h"
#include "kernels/kernels_abi.h"
#include "kernels/mask_binding.h"

namespace velumbra {

class UnaryKernel : public PassKernel {
 public:
  // Fills `weights` with channel `channel`'s one-dimensional kernel (left to right; empty: no
  // convolution in that direction) and returns the channel's scale for that direction.
  using WeightFunction = std::function<float(int channel, std::vector<float>& weights,
                                             const std::optional<std::any>& user_data)>;

  struct Options {
    WeightFunction horizontal;
    WeightFunction vertical;
    std::optional<std::any> user_data;  // handed unchanged to both weight functions
    float amplify = 1.0f;               // every weight is multiplied by it
    VLBR_EdgeMode edge_mode = VLBR_EdgeClamp;
    std::shared_ptr<TextureHolder> mask;  // mixes input (0) and convolved value (1) per channel
  };

  UnaryKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
              const std::shared_ptr<TextureHolder>& destination, const Options& options,
              const ChannelsDesc::Transform& transform, bool wait_until_completed, const std::string& library_path);
  UnaryKernel(CommandQueue command_queue, const Options& options, const ChannelsDesc::Transform& transform,
              bool wait_until_completed, const std::string& library_path);

  // Split, convolve, merge; does nothing until a source and then a destination were set through
  // set_source and set_destination (which process(source, destination) does).
  void process() override;
  using PassKernel::process;
  void set_source(const std::shared_ptr<TextureHolder>& source) override;
  void set_destination(const std::shared_ptr<TextureHolder>& destination) override;

  virtual void set_options(const Options& options);
  virtual const Options& get_options() const { return options_; }
  virtual Options& get_options() { return options_; }
  virtual void set_user_data(const std::optional<std::any>& user_data);

  void set_edge_mode(VLBR_EdgeMode edge_mode) { options_.edge_mode = edge_mode; }
  void set_amplify(float amplify);
  void set_mask(const std::shared_ptr<TextureHolder>& mask);
  void set_transform(const ChannelsDesc::Transform& transform);
  const ChannelsDesc::Transform& get_transform() const { return transform_; }

  // The channel scales the weight functions returned (x horizontal, y vertical).
  const ChannelsDesc::Scales& get_scales() const { return scales_; }
  // The split and merge kernels, once made; empty before.
  const std::shared_ptr<ChannelsInput>& get_input() const { return input_; }
  const std::shared_ptr<ChannelsOutput>& get_output() const { return output_; }

 private:
  struct Weights {
    std::shared_ptr<MemoryHolder> buffer;
    int count = 0;
  };

  void recompute_weights();
  ChannelsDesc::Transform bound_transform() const;
  void update_weights(const WeightFunction& function, int channel, Weights& weights, float& scale);
  void update_mask();
  void refresh_intermediate();
  void attach_source(const std::shared_ptr<TextureHolder>& source);
  void attach_destination(const std::shared_ptr<TextureHolder>& destination);
  // The filtered channels (a bit each) when a run can work in place, else -1.
  int in_place_channels() const;
  void process_in_place(int channels);
  // The channel's weights, or the single tap 1 for a direction without any.
  const std::shared_ptr<MemoryHolder>& taps(const Weights& weights);
  // One pass over channel `channel`; `four_texels` for the passes of a run in place, which take
  // four texels a work-item and no mask.
  void convolve(Function& function, int channel, const std::shared_ptr<MemoryHolder>& input,
                const std::shared_ptr<MemoryHolder>& output, const Weights& weights, bool four_texels = false);

  Options options_;
  ChannelsDesc::Transform transform_;
  std::array<Weights, 4> horizontal_weights_;
  std::array<Weights, 4> vertical_weights_;
  // The single tap 1, read by a channel that has weights in one direction only, so that channel
  // still goes through both passes and back into the split's planes.
  std::shared_ptr<MemoryHolder> identity_;
  std::shared_ptr<ChannelsInput> input_;
  std::shared_ptr<ChannelsOutput> output_;
  std::shared_ptr<ChannelsHolder> intermediate_;
  ChannelsDesc::Scales scales_{};
  MaskBinding mask_;
  std::string library_path_;
  std::optional<TextureDesc> source_desc_;
  std::shared_ptr<Function> convolve_horizontal_;
  std::shared_ptr<Function> convolve_vertical_;
  std::shared_ptr<Function> convolve_horizontal4_;
  std::shared_ptr<Function> convolve_vertical4_;
};

}  // namespace velumbra
