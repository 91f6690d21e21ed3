/*
 * Turns per-channel radii into one-dimensional tap weights for the separable convolution, which
 * receives them as a weight function plus type-erased user data. The constructors funnel into the
 * one taking both textures and four radii, which packs the radii into that user data. The static
 * weight functions later cast it back, so a setter must store exactly the struct its own class's
 * weight function expects. The Gaussian bounds its tap count by shrinking large radii and
 * reporting the reduction, while the optical-resolution filter stays at full size.
 */
#include "kernels/gaussian_blur.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "kernels/weights.h"

namespace velumbra {
namespace {

std::array<float, 4> rgb(float radius) { return {radius, radius, radius, 0.0f}; }

// One function serves both axes, so a channel gets the same taps across and down. The struct a
// constructor passes becomes a std::any here, which fixes the type the weight function has to cast
// back to.
UnaryKernel::Options options_for(const UnaryKernel::WeightFunction& function, std::any user_data,
                                 VLBR_EdgeMode edge_mode) {
  UnaryKernel::Options options;
  options.horizontal = function;
  options.vertical = function;
  options.user_data = std::move(user_data);
  options.amplify = 1.0f;
  options.edge_mode = edge_mode;
  return options;
}

// Two levels can be empty: the optional and the std::any inside it. Testing both first keeps the
// callers' any_cast from throwing when there is simply no data.
bool holds_nothing(const std::optional<std::any>& user_data) {
  return !user_data.has_value() || !user_data->has_value();
}

// An accuracy outside (0, 1] would make the tap count infinite or NaN: keep it in range.
float sane_accuracy(float accuracy) {
  // std::clamp would pass NaN through, since comparisons with NaN are false. For other values the
  // lower bound keeps the logarithm finite (about -87.3) and the upper bound keeps the square
  // root's argument from going negative.
  if (std::isnan(accuracy)) return 0.001f;
  return std::clamp(accuracy, FLT_MIN, 1.0f);
}

}  // namespace

// ---- Gaussian ----

float GaussianBlur::weights(int channel, std::vector<float>& weights, const std::optional<std::any>& user_data) {
  // The early returns leave `weights` as the caller passed it; a factor of 1 means no reduction.
  if (holds_nothing(user_data)) return 1.0f;
  const auto& options = std::any_cast<const GaussianBlurOptions&>(*user_data);
  float r = math::sanitize_radius(options.radius.at(static_cast<size_t>(channel)));
  if (r == 0.0f) return 1.0f;
  float s = 1.0f;
  // A radius of 40 becomes 20, then 10, with s = 4, so the function returns 0.25; exactly 17 is
  // not halved. The loop relies on sanitize_radius for a finite radius, since halving infinity
  // would never end.
  while (r > max_radius) {
    s *= 2.0f;
    r *= 0.5f;
  }
  const float sigma = r * 0.5f;
  // sigma * sqrt(-2 ln accuracy) is the distance at which a Gaussian has fallen to `accuracy` of
  // its peak. For sigma 5 and accuracy 0.001 it is 18.6, so t = 20, while u = 23 and wins. At
  // 1e-6, t = 28 takes over.
  const float t = std::ceil(sigma * std::sqrt(-2.0f * std::log(sane_accuracy(options.accuracy)))) + 1.0f;
  const float u = 4.0f * std::ceil(sigma + 1.0f) - 1.0f;
  auto n = static_cast<size_t>(std::max(t, u));
  // An odd count gives the kernel a centre tap, so the result is not shifted by half a texel: 28
  // becomes 29.
  if (n % 2 == 0) ++n;
  n = std::max<size_t>(n, 3);
  math::make_gaussian_kernel(weights, n, sigma);
  // sigma comes from the halved radius, so these taps suit the reduced channel and are only right
  // together with this factor.
  return 1.0f / s;
}

GaussianBlur::GaussianBlur(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                           const std::shared_ptr<TextureHolder>& destination, std::array<float, 4> radius,
                           const ChannelsDesc::Transform& transform, VLBR_EdgeMode edge_mode, float accuracy,
                           bool wait_until_completed, const std::string& library_path)
    : UnaryKernel(command_queue, source, destination,
                  options_for(&GaussianBlur::weights, GaussianBlurOptions{radius, accuracy}, edge_mode), transform,
                  wait_until_completed, library_path) {}

GaussianBlur::GaussianBlur(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                           const std::shared_ptr<TextureHolder>& destination, float radius,
                           const ChannelsDesc::Transform& transform, VLBR_EdgeMode edge_mode, float accuracy,
                           bool wait_until_completed, const std::string& library_path)
    : GaussianBlur(command_queue, source, destination, rgb(radius), transform, edge_mode, accuracy,
                   wait_until_completed, library_path) {}

// The constructors without textures pass null for both and otherwise take the same path.
GaussianBlur::GaussianBlur(CommandQueue command_queue, std::array<float, 4> radius,
                           const ChannelsDesc::Transform& transform, VLBR_EdgeMode edge_mode, float accuracy,
                           bool wait_until_completed, const std::string& library_path)
    : GaussianBlur(command_queue, nullptr, nullptr, radius, transform, edge_mode, accuracy, wait_until_completed,
                   library_path) {}

GaussianBlur::GaussianBlur(CommandQueue command_queue, float radius, const ChannelsDesc::Transform& transform,
                           VLBR_EdgeMode edge_mode, float accuracy, bool wait_until_completed,
                           const std::string& library_path)
    : GaussianBlur(command_queue, nullptr, nullptr, rgb(radius), transform, edge_mode, accuracy,
                   wait_until_completed, library_path) {}

// Keeps the accuracy while replacing the radii. It has to be read out first, because `data` refers
// to the member that the assignment below overwrites.
void GaussianBlur::set_radius(std::array<float, 4> radius) {
  Options options = get_options();
  const auto& data = options.user_data;
  const float accuracy =
      holds_nothing(data) ? 0.001f : std::any_cast<const GaussianBlurOptions&>(*data).accuracy;
  options.user_data = GaussianBlurOptions{radius, accuracy};
  set_options(options);
}

void GaussianBlur::set_radius(float radius) { set_radius(rgb(radius)); }

// Carries the radii over. The accuracy is stored as given and brought into range when the weights
// are computed.
void GaussianBlur::set_accuracy(float accuracy) {
  Options options = get_options();
  options.user_data = GaussianBlurOptions{get_radius(), accuracy};
  set_options(options);
}

// Without user data the result is four zeros, which the weight function takes as no blur.
std::array<float, 4> GaussianBlur::get_radius() const {
  const auto& data = get_options().user_data;
  return holds_nothing(data) ? std::array<float, 4>{} : std::any_cast<const GaussianBlurOptions&>(*data).radius;
}

// ---- optical resolution ----

float OpticalResolution::weights(int channel, std::vector<float>& weights,
                                 const std::optional<std::any>& user_data) {
  if (holds_nothing(user_data)) return 1.0f;
  const auto& options = std::any_cast<const DeresolutionOptions&>(*user_data);
  const float r = math::sanitize_radius(options.radius.at(static_cast<size_t>(channel)));
  if (r == 0.0f) return 1.0f;
  weights.clear();
  math::magic_resampler(r, weights);
  std::vector<float> window;
  const size_t n = weights.size();
  // The window has as many taps as the resampling kernel, and its sigma is half that count in
  // integer division: 9 taps give 4.
  math::make_gaussian_kernel(window, n, static_cast<float>(n / 2));
  float sum = 0.0f;
  // Multiplies each tap by the window in place and sums the products. Dividing by that sum makes
  // the taps add up to 1 again, so flat areas keep their brightness: products 0.5, 2, 0.5 become
  // 1/6, 2/3, 1/6.
  for (size_t i = 0; i < n; ++i) sum += weights[i] *= window[i];
  for (float& w : weights) w /= sum;
  return 1.0f;
}

OpticalResolution::OpticalResolution(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                                     const std::shared_ptr<TextureHolder>& destination, std::array<float, 4> radius,
                                     const ChannelsDesc::Transform& transform, VLBR_EdgeMode edge_mode,
                                     bool wait_until_completed, const std::string& library_path)
    : UnaryKernel(command_queue, source, destination,
                  options_for(&OpticalResolution::weights, DeresolutionOptions{radius}, edge_mode), transform,
                  wait_until_completed, library_path) {}

OpticalResolution::OpticalResolution(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                                     const std::shared_ptr<TextureHolder>& destination, float radius,
                                     const ChannelsDesc::Transform& transform, VLBR_EdgeMode edge_mode,
                                     bool wait_until_completed, const std::string& library_path)
    : OpticalResolution(command_queue, source, destination, rgb(radius), transform, edge_mode,
                        wait_until_completed, library_path) {}

OpticalResolution::OpticalResolution(CommandQueue command_queue, std::array<float, 4> radius,
                                     const ChannelsDesc::Transform& transform, VLBR_EdgeMode edge_mode,
                                     bool wait_until_completed, const std::string& library_path)
    : OpticalResolution(command_queue, nullptr, nullptr, radius, transform, edge_mode, wait_until_completed,
                        library_path) {}

OpticalResolution::OpticalResolution(CommandQueue command_queue, float radius,
                                     const ChannelsDesc::Transform& transform, VLBR_EdgeMode edge_mode,
                                     bool wait_until_completed, const std::string& library_path)
    : OpticalResolution(command_queue, nullptr, nullptr, rgb(radius), transform, edge_mode, wait_until_completed,
                        library_path) {}

// The radii are the struct's one field, so nothing has to be carried over from the old user data.
void OpticalResolution::set_radius(std::array<float, 4> radius) { set_user_data(DeresolutionOptions{radius}); }

void OpticalResolution::set_radius(float radius) { set_radius(rgb(radius)); }

}  // namespace velumbra
