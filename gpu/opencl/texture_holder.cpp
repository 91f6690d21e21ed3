#include "gpu/opencl/texture_holder.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

#include "gpu/abi/velumbra_abi.h"
#include "gpu/opencl/texture_pool.h"

namespace velumbra::opencl {

namespace {

// Bytes per channel of the upload; a format outside the table is taken as 4 bytes wide.
size_t upload_bytes_per_channel(PixelFormat format) {
  size_t bytes = bytes_per_channel(format);
  return static_cast<int32_t>(format) >= 0 && static_cast<int32_t>(format) <= 4 ? bytes : 4;
}

// The texel part's size. Kernels read the sizes from the header as int, and a byte count that
// wraps would make a small buffer that the description claims is large: both are refused as a
// texture no device can hold.
size_t checked_texel_bytes(const TextureDesc& desc) {
  constexpr size_t header_limit = std::numeric_limits<int32_t>::max();
  size_t bytes = upload_bytes_per_channel(desc.pixel_format);
  for (size_t factor : {desc.width, desc.height, desc.depth, desc.channels}) {
    if (factor > header_limit || (factor != 0 && bytes > std::numeric_limits<size_t>::max() / factor)) {
      throw texture::memory_exception(message_string("Unable to create texture %zux%zux%zu: too large",
                                                     desc.width, desc.height, desc.depth));
    }
    bytes *= factor;
  }
  return bytes;
}

}  // namespace

TextureHolder::TextureHolder(CommandQueue command_queue, const TextureDesc& desc, const float* data)
    : Context(command_queue), desc_(desc), item_(std::make_shared<TextureItem>()) {
  item_->hash = desc_.get_hash();
  const size_t texel_bytes = checked_texel_bytes(desc_);
  bytes_ = VLBR_TEXTURE_HEADER_BYTES + texel_bytes;

  cl_int status = CL_SUCCESS;
  // A reused buffer keeps the header of its (equal) description.
  item_->memory = TexturePool::process().take(get_context(), desc_);
  const bool reused = static_cast<bool>(item_->memory);
  if (!reused) {
    item_->memory = MemHandle::adopt(clCreateBuffer(get_context(), CL_MEM_READ_WRITE, bytes_, nullptr, &status));
    if (is_allocation_failure(status)) {
      // The pool may hold the memory this texture needs: give it back to the device and retry.
      TexturePool::process().clear(get_context());
      item_->memory = MemHandle::adopt(clCreateBuffer(get_context(), CL_MEM_READ_WRITE, bytes_, nullptr, &status));
    }
  }
  if (status != CL_SUCCESS) {
    std::string text = message_string("Unable to create texture %zux%zux%zu: %s", desc_.width, desc_.height,
                                      desc_.depth, error_name(status));
    if (is_allocation_failure(status)) throw texture::memory_exception(text);
    throw std::runtime_error(text);
  }

  const vlbr_texture_header header{static_cast<vlbr_uint>(desc_.width), static_cast<vlbr_uint>(desc_.height),
                                   static_cast<vlbr_uint>(desc_.depth),
                                   static_cast<vlbr_uint>(desc_.pixel_format)};
  if (!reused) {
    status = clEnqueueWriteBuffer(get_queue(), item_->memory.get(), CL_TRUE, 0, sizeof header, &header, 0,
                                  nullptr, nullptr);
  }
  if (status == CL_SUCCESS && data && texel_bytes > 0) {
    status = clEnqueueWriteBuffer(get_queue(), item_->memory.get(), CL_TRUE, VLBR_TEXTURE_HEADER_BYTES,
                                  texel_bytes, data, 0, nullptr, nullptr);
  }
  if (status != CL_SUCCESS) {
    std::string text = message_string("Unable to upload texture %zux%zux%zu: %s", desc_.width, desc_.height,
                                      desc_.depth, error_name(status));
    if (is_allocation_failure(status)) throw texture::memory_exception(text);
    throw std::runtime_error(text);
  }
}

TextureHolder::~TextureHolder() {
  // The holder is the buffer's only owner: once the work queued on it so far is done (the
  // marker), the next texture of this description may take it.
  try {
    cl_event marker = nullptr;
    if (clEnqueueMarkerWithWaitList(get_queue(), 0, nullptr, &marker) != CL_SUCCESS) return;
    EventHandle released = EventHandle::adopt(marker);
    clFlush(get_queue());
    TexturePool::process().give(get_context(), desc_, bytes_, std::move(item_->memory), std::move(released));
  } catch (...) {
    // Not kept: the buffer is released with the item.
  }
}

Error TextureHolder::get_contents(std::vector<float>& buffer) const {
  if (desc_.pixel_format != PixelFormat::rgba32float) {
    return Error(CommonError::not_supported_format, "Texture should be rgba32float");
  }
  buffer.resize(get_length() / sizeof(float));
  return get_contents(buffer.data(), get_length());
}

Error TextureHolder::get_contents(void* buffer, size_t length) const {
  if (desc_.pixel_format != PixelFormat::rgba32float) {
    return Error(CommonError::not_supported_format, "Texture should be rgba32float");
  }
  if (get_length() > length) {
    return Error(CommonError::out_of_range, "Texture length greater then buffer length");
  }
  if (get_length() == 0) return Error();
  // Blocking, on the in-order queue: the work queued before it has finished when it returns.
  cl_int status = clEnqueueReadBuffer(get_queue(), item_->memory.get(), CL_TRUE, VLBR_TEXTURE_HEADER_BYTES,
                                      get_length(), buffer, 0, nullptr, nullptr);
  if (status != CL_SUCCESS) {
    return Error(CommonError::exception, error_string("Texture read-back failed: %s", error_name(status)));
  }
  return Error();
}

Error TextureHolder::set_contents(const void* data, size_t length) {
  if (get_length() > length) {
    return Error(CommonError::out_of_range, "Texture length greater then data length");
  }
  if (get_length() == 0) return Error();
  cl_int status = clEnqueueWriteBuffer(get_queue(), item_->memory.get(), CL_TRUE, VLBR_TEXTURE_HEADER_BYTES,
                                       get_length(), data, 0, nullptr, nullptr);
  if (status != CL_SUCCESS) {
    return Error(CommonError::exception, error_string("Texture upload failed: %s", error_name(status)));
  }
  return Error();
}

}  // namespace velumbra::opencl
