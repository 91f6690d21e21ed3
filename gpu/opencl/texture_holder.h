#pragma once
// A texture on the OpenCL back end: one buffer holding the 16-byte header {width, height, depth,
// format} and then the texels (buffers rather than OpenCL images, so passes can run in place and
// one kernel serves 1D, 2D and 3D textures).

#include <memory>

#include "gpu/opencl/cl.h"
#include "gpu/opencl/context.h"
#include "gpu/texture.h"

namespace velumbra::opencl {

// The buffer behind one or more holders; released with the last of them.
struct TextureItem {
  size_t hash = 0;
  MemHandle memory;
};

class TextureHolder final : public velumbra::TextureHolder, public Context {
 public:
  // Makes the buffer and writes its header; uploads `data` (blocking) when it is not null.
  // Allocation failures throw texture::memory_exception, other OpenCL failures
  // std::runtime_error.
  // The buffer comes from the texture pool when it holds one of this description.
  TextureHolder(CommandQueue command_queue, const TextureDesc& desc, const float* data);
  // Gives the buffer to the texture pool.
  ~TextureHolder() override;
  TextureHolder(const TextureHolder&) = delete;
  TextureHolder& operator=(const TextureHolder&) = delete;

  const void* get_memory() const override { return item_->memory.get(); }
  void* get_memory() override { return item_->memory.get(); }
  Error get_contents(std::vector<float>& buffer) const override;
  Error get_contents(void* buffer, size_t length) const override;
  Error set_contents(const void* data, size_t length) override;
  size_t get_width() const override { return desc_.width; }
  size_t get_height() const override { return desc_.height; }
  size_t get_depth() const override { return desc_.depth; }
  size_t get_channels() const override { return desc_.channels; }
  size_t get_length() const override { return desc_.get_length(); }
  PixelFormat get_pixel_format() const override { return desc_.pixel_format; }
  TextureType get_type() const override { return desc_.type; }
  TextureDesc get_desc() const override { return desc_; }

 private:
  TextureDesc desc_;
  size_t bytes_ = 0;  // header and texels
  std::shared_ptr<TextureItem> item_;
};

}  // namespace velumbra::opencl
