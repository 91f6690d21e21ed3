#pragma once
// The film normalisation pass, "kernel_velumbra_clut_normalize", run before the film profile: it
// turns NaN into 0 and infinities into +-FLT_MAX so the stock LUTs read finite values. Argument 2
// is the flag given at construction (true also clamps into [0, 1]); the frame pipeline builds it
// with false. It reads no State.

#include <memory>
#include <string>

#include "gpu/kernel.h"

namespace velumbra {

class FilmNormalizeKernel : public Kernel {
 public:
  static constexpr const char* kernel_name = "kernel_velumbra_clut_normalize";

  FilmNormalizeKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
                      const std::shared_ptr<TextureHolder>& destination, bool flag, bool wait_until_completed,
                      const std::string& library_path);
  ~FilmNormalizeKernel() override;
  void setup(CommandEncoder& encoder) override;

 private:
  bool flag_;
};

}  // namespace velumbra
