#pragma once
// Per-channel blurs built on the separable convolution: a Gaussian that halves a channel's
// resolution until its radius is at most 17 texels, and a loss of optical resolution at full size.
// A single radius r stands for (r, r, r, 0): alpha is never blurred. Negative, NaN and infinite
// radii mean no blur for that channel.

#include <any>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "kernels/unary_kernel.h"

namespace velumbra {

struct GaussianBlurOptions {
  std::array<float, 4> radius{};  // per channel, in texels of the full image; 0 = no blur
  float accuracy = 0.001f;        // relative height at which the tails are cut
};

struct DeresolutionOptions {
  std::array<float, 4> radius{};  // per channel; 0 = no filtering
};

class GaussianBlur : public UnaryKernel {
 public:
  // Radii above this run on a channel halved once per doubling.
  static constexpr float max_radius = 17.0f;

  GaussianBlur(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
               const std::shared_ptr<TextureHolder>& destination, std::array<float, 4> radius,
               const ChannelsDesc::Transform& transform, VLBR_EdgeMode edge_mode, float accuracy,
               bool wait_until_completed, const std::string& library_path);
  GaussianBlur(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
               const std::shared_ptr<TextureHolder>& destination, float radius,
               const ChannelsDesc::Transform& transform, VLBR_EdgeMode edge_mode, float accuracy,
               bool wait_until_completed, const std::string& library_path);
  GaussianBlur(CommandQueue command_queue, std::array<float, 4> radius, const ChannelsDesc::Transform& transform,
               VLBR_EdgeMode edge_mode, float accuracy, bool wait_until_completed, const std::string& library_path);
  GaussianBlur(CommandQueue command_queue, float radius, const ChannelsDesc::Transform& transform,
               VLBR_EdgeMode edge_mode, float accuracy, bool wait_until_completed, const std::string& library_path);

  void set_radius(std::array<float, 4> radius);
  void set_radius(float radius);
  void set_accuracy(float accuracy);
  std::array<float, 4> get_radius() const;

  // The weight function: fills `weights` for channel `channel` and returns 1 / s, the factor by
  // which the channel is reduced. std::bad_any_cast for user data of another type,
  // std::out_of_range for a channel outside 0..3.
  static float weights(int channel, std::vector<float>& weights, const std::optional<std::any>& user_data);
};

class OpticalResolution : public UnaryKernel {
 public:
  OpticalResolution(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                    const std::shared_ptr<TextureHolder>& destination, std::array<float, 4> radius,
                    const ChannelsDesc::Transform& transform, VLBR_EdgeMode edge_mode, bool wait_until_completed,
                    const std::string& library_path);
  OpticalResolution(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                    const std::shared_ptr<TextureHolder>& destination, float radius,
                    const ChannelsDesc::Transform& transform, VLBR_EdgeMode edge_mode, bool wait_until_completed,
                    const std::string& library_path);
  OpticalResolution(CommandQueue command_queue, std::array<float, 4> radius, const ChannelsDesc::Transform& transform,
                    VLBR_EdgeMode edge_mode, bool wait_until_completed, const std::string& library_path);
  OpticalResolution(CommandQueue command_queue, float radius, const ChannelsDesc::Transform& transform,
                    VLBR_EdgeMode edge_mode, bool wait_until_completed, const std::string& library_path);

  void set_radius(std::array<float, 4> radius);
  void set_radius(float radius);

  // The weight function: the resampling kernel of the radius windowed by a Gaussian, at full size.
  static float weights(int channel, std::vector<float>& weights, const std::optional<std::any>& user_data);
};

}  // namespace velumbra
