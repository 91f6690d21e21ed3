#include "engine/grain/film_grain_kernel.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <vector>

#include "core/error.h"
#include "engine/blur/fast_blur.h"
#include "engine/grain/grain_bank.h"
#include "engine/grain/grain_random.h"
#include "gpu/memory.h"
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
// The grain texture's area bound (512 MB of texels), above a 16:9 or square frame's texture on the
// default canvas; and the footprint bound: a frame texel averages at most 64 x 64 grain texels,
// past which the grain is averaged down to a few hundredths of its strength on the canvas. Only
// frames of extreme shape or under about 80 texels a side (20 x 1 took 3.1 GB) get a coarser
// grain texture, instead of one of gigabytes.
constexpr float kMaxGrainTexels = 33554432.0f;
constexpr float kMaxFootprint = 64.0f;

// Grain textures up to this many texels are made afresh on every run: that costs little and
// repeats nothing. Larger ones come from the bank.
constexpr size_t kDirectGrainTexels = size_t{1} << 19;
// Bank tiles: 1024 frame texels a side (512 showed repeats at UHD), fewer when a tile would
// span more than kMaxTileCanvas canvas texels (frames far smaller than the canvas, whose texels
// each average many grains). One tile: its million places and eight turns leave a 4K frame's
// 2000 blocks no repeats, and the first frame after a change builds half of what two would need.
// Frames under about 100 lines get tiles under 256 texels and blocks of a quarter tile; only
// tiles under 128 (a footprint past the 64 canvas texels the grain texture allows) leave the
// frame to the grain texture made afresh.
constexpr size_t kTileSide = 1024;
constexpr float kMaxTileCanvas = 8192.0f;
constexpr size_t kMinTileSide = 128;
constexpr size_t kTiles = 1;
// Frame blocks that take their grain from one place in the bank; a tile holds at least four a
// side. Even, so that a block's centre lies between two texels: the compose lays runs of half a
// block that share their four nearest blocks, one run per work-item.
constexpr size_t kBlock = 64;
size_t block_side(const grain::BankShape& shape) { return std::min(kBlock, shape.tile / 4) & ~size_t{1}; }
// Rows of a run that consecutive work-items of the compose take (film_grain.cl's GRAIN_RUN_ROWS).
constexpr size_t kRunRows = 8;

// The weights of the two nearest blocks along an axis for each place t of a texel between their
// centres: 1 - s and s at s = (t + 1/2) / block, scaled so that their squares sum to one.
std::vector<float> blend_weights(size_t block) {
  std::vector<float> weights;
  weights.reserve(2 * block);
  for (size_t t = 0; t < block; ++t) {
    const double s = (static_cast<double>(t) + 0.5) / static_cast<double>(block);
    const double norm = std::hypot(1.0 - s, s);
    weights.push_back(static_cast<float>((1.0 - s) / norm));
    weights.push_back(static_cast<float>(s / norm));
  }
  return weights;
}

// The strength controls as the functions that lay the grain take them: f(n(x)) of each, bound at
// four consecutive indices.
struct Strength {
  float amount, shadows, midtones, highlights;

  void bind(CommandEncoder& encoder, int first) const {
    encoder.set(amount, first);
    encoder.set(shadows, first + 1);
    encoder.set(midtones, first + 2);
    encoder.set(highlights, first + 3);
  }
};

Strength strength_of(const State::Grain& g) {
  return {grain::response(grain::normalized(g.amount)), grain::response(grain::normalized(g.shadows)),
          grain::response(grain::normalized(g.midtones)), grain::response(grain::normalized(g.highlights))};
}

// f(x) <= 0.2 is no grain (the strength is 1.25 (f - 0.2)).
bool lays_grain(const Strength& s) {
  const auto some = [](float f) { return f > 0.2f; };
  return some(s.amount) && (some(s.shadows) || some(s.midtones) || some(s.highlights));
}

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
                                                      nullptr, nullptr, wait_until_completed, library_path)),
      composer_(std::make_unique<Function>(command_queue, "kernel_film_grain_compose", wait_until_completed,
                                           library_path)) {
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
  const float frame_width = static_cast<float>(destination->get_width());
  const float frame_height = static_cast<float>(destination->get_height());
  if (canvas_width_ >= kMaxGrainSide || canvas_height_ >= kMaxGrainSide) {
    throw texture::memory_exception(error_string("grain texture of %.0f x %.0f texels for a %zu x %zu frame and a %g x %g canvas",
                                                 frame_width * k, frame_height * k, destination->get_width(),
                                                 destination->get_height(), canvas_width_, canvas_height_));
  }
  // A frame of extreme shape would need a texture far larger than the canvas: bound its area and
  // its sides, keeping at least one texel a side so that every frame gets grain.
  const float bounded = std::min({k, kMaxFootprint, std::sqrt(kMaxGrainTexels / (frame_width * frame_height)),
                                  (kMaxGrainSide - 1.0f) / std::max(frame_width, frame_height)});
  desc = destination->get_desc();
  desc.width = std::max<size_t>(static_cast<size_t>(frame_width * bounded), 1);
  desc.height = std::max<size_t>(static_cast<size_t>(frame_height * bounded), 1);
  return desc;
}

std::shared_ptr<TextureHolder> FilmGrainKernel::make_grain_texture() {
  const TextureDesc desc = make_grain_desc();
  if (desc.width == 0 || desc.height == 0 || desc.depth == 0) return nullptr;
  return desc.make(get_command_queue(), nullptr);
}

std::optional<FilmGrainKernel::Stencil> FilmGrainKernel::stencil(float radius) const {
  if (state_.grain.blur_mode != 0) {
    const auto taps = FastBlur::stencil(radius);
    if (!taps) return std::nullopt;
    return Stencil{*taps};
  }
  std::vector<float> taps;
  OpticalResolution::weights(0, taps, std::any(DeresolutionOptions{{1.45f * radius, 0.0f, 0.0f, 0.0f}}));
  if (taps.empty()) return Stencil{{1.0f, 0.0f, 0.0f, 0.0f}};  // no radius: the unit tap
  if (taps.size() != 3 && taps.size() != 7) return std::nullopt;
  // The weights are even: the centre and the taps to its right.
  std::array<float, 4> one_side{0.0f, 0.0f, 0.0f, 0.0f};
  std::copy(taps.begin() + static_cast<std::ptrdiff_t>(taps.size() / 2), taps.end(), one_side.begin());
  return Stencil{one_side};
}

void FilmGrainKernel::soften(float radius) {
  const auto& source = get_source();
  const auto& destination = get_destination();
  // In place, a softening that changes nothing has nothing to do.
  if (const auto s = stencil(radius); source == destination && s && s->is_identity()) return;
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
  const Strength strength = strength_of(g);
  const std::shared_ptr<TextureHolder> destination = get_destination();
  const std::shared_ptr<TextureHolder> grain = grain_;
  execute([&](CommandEncoder& encoder) {
    encoder.set(destination, 0);
    encoder.set(destination, 1);
    encoder.set(grain, 2);
    encoder.set(scale, 3);
    strength.bind(encoder, 4);
    return CommandEncoder::Size{destination->get_width(), destination->get_height(), destination->get_depth()};
  });
}

std::optional<grain::BankShape> FilmGrainKernel::bank_shape(const TextureDesc& grain_desc) const {
  if (grain_desc.width * grain_desc.height <= kDirectGrainTexels) return std::nullopt;
  const auto& destination = get_destination();
  const float scale = grain::normalized(state_.grain.scale);
  const auto& options = generator_->get_options();
  // The resampler's footprint: grain texels per frame texel, less where the grain is magnified
  // past the generator's largest size.
  const float zoom = std::isfinite(scale) ? std::max(scale / options.scale, 1.0f) : 1.0f;
  const float k = get_grain_scale_factor();
  const float width = static_cast<float>(destination->get_width()), height = static_cast<float>(destination->get_height());
  grain::BankShape shape;
  shape.footprint_x = std::floor(width * k) / width / zoom;
  shape.footprint_y = std::floor(height * k) / height / zoom;
  const float side = kMaxTileCanvas / std::max({shape.footprint_x, shape.footprint_y, 1.0f});
  shape.tile = std::min(kTileSide, static_cast<size_t>(side));
  if (shape.tile < kMinTileSide) return std::nullopt;
  shape.tiles = kTiles;
  shape.cluster_size = options.cluster_size;
  shape.scale = options.scale;
  shape.rotation = options.rotation;
  return shape;
}

void FilmGrainKernel::compose(const grain::BankShape& shape, const std::optional<Stencil>& softening) {
  const Strength strength = strength_of(state_.grain);
  if (!lays_grain(strength)) return;  // nothing to lay down, nothing to build

  const CommandQueue queue = get_command_queue();
  const auto bank = grain::BankCache::process().get(queue, shape, get_library_path());
  const std::shared_ptr<TextureHolder> destination = get_destination();
  const size_t block = block_side(shape);
  const size_t columns = (destination->get_width() + block - 1) / block + 2;
  const size_t rows = (destination->get_height() + block - 1) / block + 2;
  const auto table = grain::block_table(grain::next_random_seed(), columns, rows, block, shape);
  const auto placement = MemoryHolder::Make(queue, table.data(), table.size() * sizeof(uint32_t));
  const auto blend = blend_weights(block);
  const auto weights = MemoryHolder::Make(queue, blend.data(), blend.size() * sizeof(float));
  const float color = generator_->get_options().color;

  // The softening stencil reads neighbours: in place, it reads a copy of the frame. One that
  // changes nothing reads only the texel it writes, in place or not.
  std::shared_ptr<TextureHolder> frame = softening ? get_source() : destination;
  const bool stencil = softening && !softening->is_identity();
  if (stencil && frame == destination) {
    frame = destination->get_desc().make(queue);
    PassKernel(queue, destination, frame, get_wait_completed(), get_library_path()).process();
  }
  const bool wide = stencil && softening->reach() > 1;
  std::unique_ptr<Function>& composer = !stencil ? composer_ : wide ? wide_softening_composer_ : softening_composer_;
  if (!composer) {
    composer = std::make_unique<Function>(
        queue, wide ? "kernel_film_grain_compose_softened_wide" : "kernel_film_grain_compose_softened",
        get_wait_completed(), get_library_path());
  }
  composer->execute([&](CommandEncoder& encoder) {
    encoder.set(frame, 0);
    encoder.set(destination, 1);
    encoder.set(bank, 2);
    encoder.set(placement, 3);
    encoder.set(weights, 4);
    encoder.set(static_cast<int>(columns), 5);
    encoder.set(static_cast<int>(block), 6);
    encoder.set(color, 7);
    strength.bind(encoder, 8);
    if (wide) {
      for (int k = 0; k < 4; ++k) encoder.set(softening->taps[static_cast<size_t>(k)], 12 + k);
    } else if (stencil) {
      encoder.set(softening->taps[1], 12);  // side
      encoder.set(softening->taps[0], 13);  // centre
    }
    // One work-item per run of half a block along a row; consecutive work-items take the same run
    // in consecutive rows.
    const size_t runs = (destination->get_width() + block / 2 - 1) / (block / 2);
    return CommandEncoder::Size{runs * kRunRows, (destination->get_height() + kRunRows - 1) / kRunRows,
                                destination->get_depth()};
  });
}

void FilmGrainKernel::process() {
  if (!get_source() || !get_destination()) return;
  const float radius = get_resolution_radius();
  const TextureDesc desc = make_grain_desc();
  const bool sized = desc.width != 0 && desc.height != 0 && desc.depth != 0;
  const auto shape = sized ? bank_shape(desc) : std::nullopt;
  // Grain from the bank at a sub-texel softening (the default): both in one pass.
  if (shape && lays_grain(strength_of(state_.grain))) {
    if (const auto softening = stencil(radius)) return compose(*shape, softening);
  }
  soften(radius);
  if (!sized) return;
  if (shape) return compose(*shape, std::nullopt);

  // The grain texture lives for this run only, whatever leaves it.
  struct Release {
    std::shared_ptr<TextureHolder>& texture;
    ~Release() { texture.reset(); }
  } release{grain_};
  grain_ = desc.make(get_command_queue(), nullptr);
  // The generator reads the softened destination rather than the stage's source: in a chain
  // that source is whatever the previous pass left, and the grain must not depend on it.
  generator_->process(get_destination(), grain_);
  resample();
}

}  // namespace velumbra
