#pragma once
// Image files to and from host frames through OpenCV: PNG, TIFF, EXR and JPEG. Files store rows from
// the top; frames from the bottom, as OpenFX does.

#include <filesystem>

#include "core/error.h"
#include "tools/host/frame.h"

namespace velumbra::render {

// True for the extensions read_frame and write_frame handle.
bool supported_extension(const std::filesystem::path& path);

// Any depth and channel count becomes float RGBA in [0, 1] (floats stay as they are; grey fills RGB,
// missing alpha is 1).
Expected<host::Frame> read_frame(const std::filesystem::path& path);

// Writes in the format of the path's extension: EXR and TIFF as 32-bit float RGBA, PNG as 16-bit RGBA, JPEG as 8-bit RGB; integer formats clamp to
// [0, 1].
Error write_frame(const host::Frame& frame, const std::filesystem::path& path);

}  // namespace velumbra::render
