#pragma once
// The size an image file declares in its header, read without decoding the picture, so that a
// small file declaring a huge frame is refused before any pixel memory is taken.

#include <cstdint>
#include <filesystem>

#include "core/error.h"

namespace velumbra::render {

struct ImageSize {
  int64_t width = 0;
  int64_t height = 0;
};

// The declared size of a PNG, JPEG, TIFF (classic or BigTIFF, first page) or OpenEXR (data window)
// file, recognised by its content as the decoder recognises it; an error when the file is none of
// them or its header is cut short.
Expected<ImageSize> read_image_size(const std::filesystem::path& path);

}  // namespace velumbra::render
