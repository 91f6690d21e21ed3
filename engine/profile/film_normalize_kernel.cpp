/*
 * Binds the flag fixed at construction at 2 on each dispatch, ahead of the base setup; nothing
 * changes it later, so the other flag value takes another pass object.
 */
#include "engine/profile/film_normalize_kernel.h"

namespace velumbra {

FilmNormalizeKernel::FilmNormalizeKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                                         const std::shared_ptr<TextureHolder>& destination, bool flag,
                                         bool wait_until_completed, const std::string& library_path)
    : Kernel(command_queue, kernel_name, source, destination, wait_until_completed, library_path), flag_(flag) {}

FilmNormalizeKernel::~FilmNormalizeKernel() = default;

void FilmNormalizeKernel::setup(CommandEncoder& encoder) {
  encoder.set(flag_, 2);
  Kernel::setup(encoder);
}

}  // namespace velumbra
