#pragma once
// Two-pass morphology: a horizontal pass into an intermediate texture and a vertical pass into the
// destination, `iterations` rounds, on a compute function named by the derived class. `size` is a
// radius: the window is 2 x size + 1 texels along each direction.

#include <cstddef>
#include <memory>
#include <string>

#include "gpu/kernel.h"

namespace velumbra {

class MorphKernel : public Kernel {
 public:
  MorphKernel(CommandQueue command_queue, const std::string& name, const std::shared_ptr<TextureHolder>& source,
              const std::shared_ptr<TextureHolder>& destination, size_t size, size_t iterations,
              bool wait_until_completed, const std::string& library_path);

  // Rounds 2 and later read the destination the round before wrote; 0 iterations dispatch nothing
  // and leave the destination as it is. Throws std::runtime_error when there is work to do and
  // the source or the destination is missing.
  void process() override;
  using Kernel::process;
  // Also makes a new intermediate texture of the destination's description.
  void set_destination(const std::shared_ptr<TextureHolder>& destination) override;

  // A structuring-element size taken from a float (a state value) for a pass over `texture`:
  // NaN and negatives give 0 (a negative float made unsigned is undefined), and nothing wider than
  // the texture's larger side, which already covers the whole texture, is ever run.
  static size_t size_within(float size, const TextureDesc& texture);

  void set_size(size_t size) { size_ = size; }
  void set_iterations(size_t iterations) { iterations_ = iterations; }
  size_t get_size() const { return size_; }
  size_t get_iterations() const { return iterations_; }

 private:
  void run_pass(const std::shared_ptr<TextureHolder>& input, const std::shared_ptr<TextureHolder>& output,
                const math::int2& direction);

  size_t size_;
  size_t iterations_;
  std::shared_ptr<TextureHolder> intermediate_;
};

// Per-component maximum over the window (red, green, blue; alpha is the centre's).
class DilateKernel : public MorphKernel {
 public:
  DilateKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
               const std::shared_ptr<TextureHolder>& destination, size_t size, size_t iterations,
               bool wait_until_completed, const std::string& library_path);
  DilateKernel(CommandQueue command_queue, size_t size, size_t iterations, bool wait_until_completed,
               const std::string& library_path);
};

// Per-component minimum over the window (red, green, blue; alpha is the centre's).
class ErodeKernel : public MorphKernel {
 public:
  ErodeKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
              const std::shared_ptr<TextureHolder>& destination, size_t size, size_t iterations,
              bool wait_until_completed, const std::string& library_path);
  ErodeKernel(CommandQueue command_queue, size_t size, size_t iterations, bool wait_until_completed,
              const std::string& library_path);
};

}  // namespace velumbra
