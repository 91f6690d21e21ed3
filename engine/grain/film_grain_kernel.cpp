#include "engine/grain/film_grain_kernel.h"

#include <algorithm>
#include <cmath>

#include "core/error.h"
#include "engine/blur/fast_blur.h"
#include "kernels/gaussian_blur.h"

namespace velumbra {

namespace grain {

float normalized(const State::Segment& s) { return s.min + (s.value - s.min) / (s.max - s.min); }

float response(float x) { return (x * 0.68f + (x * x) * 0.12f) + 0.2f; }

}  // namespace grain

namespace {

// A grain texture side beyond this cannot be allocated on any device; refusing it early keeps a
// wild canvas from reaching the float-to-integer conversion.
constexpr float kMaxGrainSide = 65536.0f;

FilmGrainGenerator::Options generator_options(const State::Grain& g) {
  const float color = g.is_colored ? grain::normalized(g.color) : 1.0f;
  float s = grain::normalized(g.scale);
  s = s < 0.5f ? 0.5f : (s > 1.4f ? 1.4f : s);
  return {1, g.cluster_size, s, 1, color, g.rotation};
}

}  // namespace

FilmGrainKernel::FilmGrainKernel(CommandQueue command_queue, const State& state,
                                 const std::shared_ptr<TextureHolder>& source,
                                 const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                                 const std::string& library_path)
    : Kernel(command_queue, "kernel_film_grain_resampler", source, destination, wait_until_completed, library_path),
      state_(state),
      canvas_width_(state.grain.canvas_size.width),
      canvas_height_(state.grain.canvas_size.height),
      generator_(std::make_shared<FilmGrainGenerator>(command_queue, FilmGrainGenerator::Options{1, 0, 1, 1, 0.5f, 0},
                                                      nullptr, nullptr, wait_until_completed, library_path)) {
  update_state(state);
}

FilmGrainKernel::~FilmGrainKernel() = default;

void FilmGrainKernel::update_state(const State& state) {
  state_ = state;
  generator_->update_options(generator_options(state_.grain));
}

void FilmGrainKernel::setup(CommandEncoder& encoder) { Kernel::setup(encoder); }

float FilmGrainKernel::get_grain_scale_factor() const {
  const auto& destination = get_destination();
  if (!destination) return 0.0f;
  return std::max(canvas_width_ / static_cast<float>(destination->get_width()),
                  canvas_height_ / static_cast<float>(destination->get_height()));
}

float FilmGrainKernel::get_resolution_radius() const {
  const State::Grain& g = state_.grain;
  const float k = get_grain_scale_factor();
  const float r = std::max(0.0f, g.resolution_factor.get_normalized_value() * grain::normalized(g.scale) / k) *
                  1.87f * grain::response(grain::normalized(g.amount));
  // A canvas of no size makes k 0 and r infinite; such a radius softens nothing.
  return std::isfinite(r) && r > 0.0f ? r : 0.0f;
}

TextureDesc FilmGrainKernel::make_grain_desc() {
  const auto& source = get_source();
  const auto& destination = get_destination();
  TextureDesc desc = TextureDesc::rgba32float(0, 0, 1);
  desc.type = TextureType::texture2D;
  if (!source || !destination) return desc;
  const float k = get_grain_scale_factor();
  if (!std::isfinite(k) || k <= 0.0f) return desc;
  const float width = static_cast<float>(destination->get_width()) * k;
  const float height = static_cast<float>(destination->get_height()) * k;
  if (width >= kMaxGrainSide || height >= kMaxGrainSide) {
    throw texture::memory_exception(
        error_string("grain texture of %.0f x %.0f texels for a %zu x %zu frame and a %g x %g canvas", width, height,
                     destination->get_width(), destination->get_height(), canvas_width_, canvas_height_));
  }
  desc = destination->get_desc();
  desc.width = static_cast<size_t>(width);
  desc.height = static_cast<size_t>(height);
  return desc;
}

std::shared_ptr<TextureHolder> FilmGrainKernel::make_grain_texture() {
  const TextureDesc desc = make_grain_desc();
  if (desc.width == 0 || desc.height == 0 || desc.depth == 0) return nullptr;
  return desc.make(get_command_queue(), nullptr);
}

void FilmGrainKernel::soften(float radius) {
  const auto& source = get_source();
  const auto& destination = get_destination();
  const CommandQueue queue = get_command_queue();
  if (state_.grain.blur_mode == 0) {
    ChannelsDesc::Transform transform;
    transform.type = VLBR_ChannelTransformLog;
    transform.alpha = math::float4{0.0f, 0.0f, 0.0f, 0.0f};
    transform.beta = math::float4{1.0f, 1.0f, 1.0f, 1.0f};
    transform.active = math::uint4{0u, 0u, 0u, 0u};
    transform.direction = VLBR_ChannelNone;
    OpticalResolution(queue, 1.45f * radius, transform, VLBR_EdgeClamp, get_wait_completed(), get_library_path())
        .process(source, destination);
  } else {
    FastBlur(queue, nullptr, nullptr, radius, get_wait_completed(), get_library_path()).process(source, destination);
  }
}

void FilmGrainKernel::resample() {
  const State::Grain& g = state_.grain;
  const float scale = grain::normalized(g.scale);
  const float amount = grain::response(grain::normalized(g.amount));
  const float shadows = grain::response(grain::normalized(g.shadows));
  const float midtones = grain::response(grain::normalized(g.midtones));
  const float highlights = grain::response(grain::normalized(g.highlights));
  const std::shared_ptr<TextureHolder> destination = get_destination();
  const std::shared_ptr<TextureHolder> grain = grain_;
  execute([&](CommandEncoder& encoder) {
    encoder.set(destination, 0);
    encoder.set(destination, 1);
    encoder.set(grain, 2);
    encoder.set(scale, 3);
    encoder.set(amount, 4);
    encoder.set(shadows, 5);
    encoder.set(midtones, 6);
    encoder.set(highlights, 7);
    return CommandEncoder::Size{destination->get_width(), destination->get_height(), destination->get_depth()};
  });
}

void FilmGrainKernel::process() {
  if (!get_source() || !get_destination()) return;
  soften(get_resolution_radius());
  // The grain texture lives for this run only, whatever leaves it.
  struct Release {
    std::shared_ptr<TextureHolder>& texture;
    ~Release() { texture.reset(); }
  } release{grain_};
  grain_ = make_grain_texture();
  if (!grain_) return;
  // The generator reads the softened destination rather than the stage's source: in a chain
  // that source is whatever the previous pass left, and the grain must not depend on it.
  generator_->process(get_destination(), grain_);
  resample();
}

}  // namespace velumbra
