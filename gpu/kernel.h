#pragma once
// A GPU pass: a compute function with a source and a destination texture, bound by one fixed
// contract (see process()).

#include <functional>
#include <memory>
#include <string>

#include "gpu/function.h"
#include "gpu/texture.h"

namespace velumbra {

class Kernel : public Function {
 public:
  Kernel(CommandQueue command_queue, const std::string& kernel_name,
         const std::shared_ptr<TextureHolder>& source, const std::shared_ptr<TextureHolder>& destination,
         bool wait_until_completed, const std::string& library_path);

  // Extra arguments for this kernel's dispatch, set by a pass that owns it as an inner kernel;
  // called by the default setup() after the textures are bound. Its Size is ignored.
  EncodeFunction setup_callback;

  // One dispatch: binds the source at 0 and the destination at 1 (the destination at 0 when
  // there is no source), calls setup() for the pass's own arguments (from index 2 by
  // convention), and dispatches over the destination's size, else the source's, else
  // get_encoder_size().
  virtual void process();
  virtual void process(const std::shared_ptr<TextureHolder>& source,
                       const std::shared_ptr<TextureHolder>& destination);
  virtual void setup(CommandEncoder& encoder);

  virtual const std::shared_ptr<TextureHolder>& get_source() const;
  virtual const std::shared_ptr<TextureHolder>& get_destination() const;
  virtual void set_source(const std::shared_ptr<TextureHolder>& source);
  virtual void set_destination(const std::shared_ptr<TextureHolder>& destination);

  // The grid of a kernel without textures; the default throws std::runtime_error
  // "get_encoder_size must be defined for kernel: <name>".
  virtual CommandEncoder::Size get_encoder_size() const;

  // What process() hands to execute(): the bindings above plus setup(), returning the grid.
  CommandEncoder::Size encode(CommandEncoder& encoder);

 private:
  std::shared_ptr<TextureHolder> source_;
  std::shared_ptr<TextureHolder> destination_;
};

// The copy pass "kernel_velumbra_pass": writes the source's texels into the destination. Between
// textures of different sizes it samples the nearest texel, centre-aligned.
class PassKernel : public Kernel {
 public:
  PassKernel(CommandQueue command_queue, const std::shared_ptr<TextureHolder>& source,
             const std::shared_ptr<TextureHolder>& destination, bool wait_until_completed,
             const std::string& library_path);
  PassKernel(CommandQueue command_queue, bool wait_until_completed, const std::string& library_path);
};

}  // namespace velumbra
