#pragma once
// Test support: records the dispatches of GPU passes (which compute function, which argument at
// which index, which grid) so tests can check a pass's host side without reading pixels.
//
//   velumbra::testing::DispatchRecorder recorder;            // records on this thread
//   MyKernel kernel(queue(), state, source, destination, true, kernel_library());
//   kernel.process();
//   const auto& d = recorder.only();                          // exactly one dispatch
//   EXPECT_EQ(d.function, "kernel_my_pass");
//   EXPECT_TRUE(d.binds(0, source));
//   EXPECT_EQ(d.value<float>(2), 0.5f);
//   EXPECT_EQ(d.bytes(3), bytes_of(math::float3{1, 2, 3}));   // 12 bytes
//   EXPECT_EQ(d.grid, (CommandEncoder::Size{8, 4, 1}));
//
// Every dispatch is checked against the kernel's OpenCL C signature: each parameter set, values
// of the parameter's size, textures and buffers only for pointers; a mismatch throws
// std::logic_error from the dispatch, naming the kernel and the arguments. Mode::record leaves
// the device alone (kernels are still looked up in the library, so a wrong name fails);
// Mode::record_and_run also dispatches with exactly the recorded arguments.

#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "gpu/command_encoder.h"
#include "gpu/dispatch_observer.h"
#include "gpu/memory.h"
#include "gpu/texture.h"

namespace velumbra::testing {

struct Argument {
  enum class Kind { bytes, texture, memory };
  Kind kind = Kind::bytes;
  std::vector<uint8_t> bytes;
  std::shared_ptr<TextureHolder> texture;
  std::shared_ptr<MemoryHolder> memory;
};

// A CommandEncoder that keeps what it is given, by index (a later set of an index replaces it).
class RecordingEncoder final : public CommandEncoder {
 public:
  using CommandEncoder::set;
  void set(const std::shared_ptr<TextureHolder>& texture, int index) override;
  void set(const std::shared_ptr<MemoryHolder>& memory, int index) override;
  void set(const void* bytes, size_t length, int index) override;

  const std::map<int, Argument>& arguments() const { return arguments_; }
  // Sets the same arguments on another encoder.
  void replay(CommandEncoder& target) const;

 private:
  std::map<int, Argument> arguments_;
};

// The bytes CommandEncoder::set hands over for a value: plain values as themselves, Armadillo
// vectors and matrices as their elements (column by column).
template <typename T>
std::vector<uint8_t> bytes_of(const T& value) {
  if constexpr (requires { value.memptr(); }) {
    const auto* data = reinterpret_cast<const uint8_t*>(value.memptr());
    return {data, data + value.n_elem * sizeof(typename T::elem_type)};
  } else {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* data = reinterpret_cast<const uint8_t*>(&value);
    return {data, data + sizeof(T)};
  }
}

struct Dispatch {
  std::string function;             // the name the pass gave
  const Function* object = nullptr;  // the pass object that dispatched (for identity checks only)
  bool waits = false;                // its wait-until-completed flag at the dispatch
  std::string library_path;          // the library its function came from
  std::map<int, Argument> arguments;
  CommandEncoder::Size grid;

  // Throws std::out_of_range naming the function and index when the index was not set.
  const Argument& at(int index) const;
  bool binds(int index, const std::shared_ptr<TextureHolder>& texture) const;
  bool binds(int index, const std::shared_ptr<MemoryHolder>& memory) const;
  const std::vector<uint8_t>& bytes(int index) const;
  // The bytes at `index` read as a T; throws std::length_error when their size is not sizeof(T).
  template <typename T>
  T value(int index) const {
    static_assert(std::is_trivially_copyable_v<T>);
    const std::vector<uint8_t>& data = bytes(index);
    if (data.size() != sizeof(T)) {
      throw std::length_error(function + ": argument " + std::to_string(index) + " holds " +
                              std::to_string(data.size()) + " bytes, not " + std::to_string(sizeof(T)));
    }
    T result;
    std::memcpy(&result, data.data(), sizeof(T));
    return result;
  }
};

class DispatchRecorder final : public impl::DispatchObserver {
 public:
  enum class Mode { record, record_and_run };

  // Installs itself for the calling thread until destroyed (recorders nest).
  explicit DispatchRecorder(Mode mode = Mode::record);
  ~DispatchRecorder();
  DispatchRecorder(const DispatchRecorder&) = delete;
  DispatchRecorder& operator=(const DispatchRecorder&) = delete;

  const std::vector<Dispatch>& dispatches() const { return dispatches_; }
  // The one dispatch; throws std::logic_error when there are none or several.
  const Dispatch& only() const;
  std::vector<std::string> names() const;
  void clear() { dispatches_.clear(); }

  void dispatch(const Function& function, const EncodeFunction& encode,
                const std::function<void(const EncodeFunction&)>& run) override;

 private:
  Mode mode_;
  impl::DispatchObserver* previous_;
  std::vector<Dispatch> dispatches_;
};

}  // namespace velumbra::testing
