#pragma once

#include <string>

namespace velumbra {

// What the render path hands through the pipeline to its output stages; the pipeline itself does
// not read it.
struct OverlaySettings {
  std::string text;
};

}  // namespace velumbra
