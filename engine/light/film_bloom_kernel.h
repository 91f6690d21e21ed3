#pragma once
// Bloom: a broad soft glow of the bright parts of the frame. At a working size of at most
// Bloom.basic_size lines the emitter extracts and diffuses the light above the threshold, an edge
// map keeps thin high-contrast detail from emitting, a fast blur spreads what is left, and one
// full-size dispatch adds the glow (its colour, strength and the lights it spares set by the
// state) to the frame.

#include <memory>
#include <string>

#include "engine/light/film_bloom_emitter.h"
#include "engine/look/reduced_state_kernel.h"

namespace velumbra {

class FilmBloomKernel : public ReducedStateKernel {
 public:
  FilmBloomKernel(CommandQueue command_queue, const State& state, const std::shared_ptr<TextureHolder>& source,
                  const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                  const std::string& library_path);
  ~FilmBloomKernel() override;

  // The emitter's and the edge map's settings for the current state.
  FilmBloomEmitterKernel::Options get_emitter_options() const;
  // Throws std::runtime_error without a source or a destination; texture::memory_exception
  // passes up.
  void process() override;
  using Kernel::process;

  // The working, blurred, edge and emitter textures, kept while their size fits; the working one
  // becomes the resampling pass's destination.
  void alloc_textures();
  void free_textures();

 protected:
  float get_basic_size() const override { return state().bloom.basic_size; }

 private:
  std::shared_ptr<TextureHolder> working_texture_;
  std::shared_ptr<TextureHolder> blurred_texture_;
  std::shared_ptr<TextureHolder> edges_texture_;
  std::shared_ptr<TextureHolder> emitter_texture_;
  std::shared_ptr<Kernel> mask_blender_kernel_;
  std::shared_ptr<Kernel> blender_kernel_;
};

}  // namespace velumbra
