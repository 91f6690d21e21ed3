#pragma once
// Fills a grain texture with film grain: "kernel_film_grain_generator" over the grain texture, with
// a fresh random seed on every dispatch so that successive frames never share their grain.

#include <memory>
#include <string>

#include "gpu/kernel.h"

namespace velumbra {

class FilmGrainGenerator : public Kernel {
 public:
  struct Options {
    int int_a = 1;              // reserved, always 1
    float cluster_size = 1.6f;  // clump size as a multiple of the grain size (1: no clumps)
    float scale = 1.0f;         // grain size, 0.5 to 1.4
    int int_b = 1;              // reserved, always 1
    float color = 0.5f;         // 0: the same grain in red, green and blue; 1: independent grain
    float rotation = 1.0f;      // turns the grain pattern (radians); the grain itself is isotropic
  };

  // `source` is the frame (bound at index 0), `destination` the grain texture.
  FilmGrainGenerator(CommandQueue command_queue, const Options& options,
                     const std::shared_ptr<TextureHolder>& source,
                     const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
                     const std::string& library_path);
  ~FilmGrainGenerator() override;

  void update_options(const Options& options) { options_ = options; }
  const Options& get_options() const { return options_; }

  // Indices 2 to 7: the options in record order; 8: the next value of the shared random source.
  void setup(CommandEncoder& encoder) override;

 private:
  Options options_;
};

}  // namespace velumbra
