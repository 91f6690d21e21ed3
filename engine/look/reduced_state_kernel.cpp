/*
 * Sizes, makes and checks the textures of a stage that works on a reduced copy of its source.
 * Every texture made here takes its size from make_resample_desc, so the working copies of one
 * stage agree as long as its source and working height stay the same. The base pass starts with a
 * null destination, because the stage's output is held in output_ instead.
 */
#include "engine/look/reduced_state_kernel.h"

#include <stdexcept>

namespace velumbra {

ReducedStateKernel::ReducedStateKernel(CommandQueue command_queue, const State& state,
                                       const std::shared_ptr<TextureHolder>& source,
                                       const std::shared_ptr<TextureHolder>& destination, Mode mode,
                                       bool wait_until_completed, const std::string& library_path)
    : ResampleKernel(command_queue, source, nullptr, mode, wait_until_completed, library_path),
      StateCopy(state),
      output_(destination) {}

TextureDesc ReducedStateKernel::make_resample_desc() const {
  const auto& source = get_source();
  if (!source) return TextureDesc::rgba32float(0, 0);
  return reduced_desc(source->get_desc(), get_basic_size());
}

std::shared_ptr<TextureHolder> ReducedStateKernel::make_resample_texture() const {
  if (!get_source()) return nullptr;
  return make_resample_desc().make(get_command_queue());
}

void ReducedStateKernel::keep_or_make(std::initializer_list<std::shared_ptr<TextureHolder>*> textures) const {
  if (!get_source()) return;
  const TextureDesc desc = make_resample_desc();
  for (std::shared_ptr<TextureHolder>* texture : textures) {
    // An empty pointer fails first, before its size is read. Only width and height are compared,
    // so a kept texture still holds its old texels.
    const bool fits = *texture && (*texture)->get_width() == desc.width && (*texture)->get_height() == desc.height;
    if (!fits) *texture = desc.make(get_command_queue());
  }
}

void ReducedStateKernel::require_textures(const char* stage) const {
  if (!get_source() || !output_) throw std::runtime_error(std::string(stage) + ": needs a source and a destination texture");
}

}  // namespace velumbra
