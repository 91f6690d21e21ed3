#pragma once
// Image files to and from host frames through OpenCV: PNG, TIFF, EXR and JPEG. Files store rows from
// the top; frames from the bottom, as OpenFX does.

#include <cstdint>
#include <filesystem>

#include "core/error.h"
#include "tools/host/frame.h"
#include "tools/render/image_header.h"

namespace velumbra::render {

// True for the extensions read_frame and write_frame handle.
bool supported_extension(const std::filesystem::path& path);

// The largest frame read: a frame takes 16 bytes a pixel and a render holds a few of them, so a
// small file declaring a huge size is refused from its header, before it is decoded.
constexpr int64_t kMaxFrameSide = 65536;
constexpr int64_t kMaxFramePixels = int64_t(1) << 27;  // 134217728, for example 16384 x 8192

// The size the file declares, or an error naming the file (and, beyond the limits, the size and
// the limit).
Expected<ImageSize> check_frame_size(const std::filesystem::path& path);

// Any depth and channel count becomes float RGBA in [0, 1] (floats stay as they are; grey fills RGB,
// missing alpha is 1). Checks the declared size first.
Expected<host::Frame> read_frame(const std::filesystem::path& path);

// Writes in the format of the path's extension: EXR and TIFF as 32-bit float RGBA, PNG as 16-bit RGBA, JPEG as 8-bit RGB; integer formats clamp to
// [0, 1].
Error write_frame(const host::Frame& frame, const std::filesystem::path& path);

}  // namespace velumbra::render
