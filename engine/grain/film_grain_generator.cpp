/*
 * Passes the grain options and a random value to the kernel. The constructor keeps a copy of the
 * options and setup reads it while encoding, so update_options affects later dispatches only.
 */
#include "engine/grain/film_grain_generator.h"

#include "engine/grain/grain_random.h"

namespace velumbra {

FilmGrainGenerator::FilmGrainGenerator(CommandQueue command_queue, const Options& options,
                                       const std::shared_ptr<TextureHolder>& source,
                                       const std::shared_ptr<TextureHolder>& destination,
                                       bool wait_until_completed, const std::string& library_path)
    : Kernel(command_queue, "kernel_film_grain_generator", source, destination, wait_until_completed, library_path),
      options_(options) {}

FilmGrainGenerator::~FilmGrainGenerator() = default;

void FilmGrainGenerator::setup(CommandEncoder& encoder) {
  encoder.set(options_.int_a, 2);
  encoder.set(options_.cluster_size, 3);
  encoder.set(options_.scale, 4);
  encoder.set(options_.int_b, 5);
  encoder.set(options_.color, 6);
  encoder.set(options_.rotation, 7);
  // Drawn during encoding, not in the constructor, so a generator kept across frames still gets a
  // new value each time.
  encoder.set(grain::next_random_value(), 8);
}

}  // namespace velumbra
