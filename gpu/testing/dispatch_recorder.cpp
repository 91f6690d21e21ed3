/*
 * Captures compute dispatches so that a test can inspect the arguments and grid size each one
 * used. While a DispatchRecorder lives it is the installed dispatch observer. Its dispatch runs
 * the caller's encode function against a RecordingEncoder, checks the arguments against the
 * kernel's signature, stores a Dispatch, and in record_and_run mode replays the same arguments
 * into the real encoder. Tests then query the stored Dispatch objects by argument index.
 */
#include "gpu/testing/dispatch_recorder.h"

#include "gpu/function.h"
#include "gpu/opencl/function.h"

namespace velumbra::testing {

// Arguments are keyed by index, so setting an index twice keeps the last value, whatever its kind.
void RecordingEncoder::set(const std::shared_ptr<TextureHolder>& texture, int index) {
  arguments_[index] = Argument{Argument::Kind::texture, {}, texture, nullptr};
}

void RecordingEncoder::set(const std::shared_ptr<MemoryHolder>& memory, int index) {
  arguments_[index] = Argument{Argument::Kind::memory, {}, nullptr, memory};
}

void RecordingEncoder::set(const void* bytes, size_t length, int index) {
  const auto* data = static_cast<const uint8_t*>(bytes);
  // The bytes are copied, since the caller's pointer need not outlive the encode call.
  arguments_[index] = Argument{Argument::Kind::bytes, {data, data + length}, nullptr, nullptr};
}

// Goes in index order, not in the order of the original set calls.
void RecordingEncoder::replay(CommandEncoder& target) const {
  for (const auto& [index, argument] : arguments_) {
    switch (argument.kind) {
      case Argument::Kind::texture: target.set(argument.texture, index); break;
      case Argument::Kind::memory: target.set(argument.memory, index); break;
      case Argument::Kind::bytes: target.set(argument.bytes.data(), argument.bytes.size(), index); break;
    }
  }
}

const Argument& Dispatch::at(int index) const {
  auto found = arguments.find(index);
  if (found == arguments.end()) {
    throw std::out_of_range(function + ": argument " + std::to_string(index) + " was not set");
  }
  return found->second;
}

bool Dispatch::binds(int index, const std::shared_ptr<TextureHolder>& texture) const {
  auto found = arguments.find(index);
  // Compares holder identity, not texels. The kind test matters for a null texture, which would
  // otherwise match a bytes argument, whose texture is null too.
  return found != arguments.end() && found->second.kind == Argument::Kind::texture && found->second.texture == texture;
}

bool Dispatch::binds(int index, const std::shared_ptr<MemoryHolder>& memory) const {
  auto found = arguments.find(index);
  return found != arguments.end() && found->second.kind == Argument::Kind::memory && found->second.memory == memory;
}

const std::vector<uint8_t>& Dispatch::bytes(int index) const {
  const Argument& argument = at(index);
  if (argument.kind != Argument::Kind::bytes) {
    throw std::logic_error(function + ": argument " + std::to_string(index) + " is a texture or buffer, not bytes");
  }
  return argument.bytes;
}

// Recorders nest by remembering the observer they replace, so they must be destroyed in reverse
// order of creation.
DispatchRecorder::DispatchRecorder(Mode mode) : mode_(mode), previous_(impl::set_dispatch_observer(this)) {}

DispatchRecorder::~DispatchRecorder() { impl::set_dispatch_observer(previous_); }

const Dispatch& DispatchRecorder::only() const {
  if (dispatches_.size() != 1) {
    throw std::logic_error("expected one dispatch, recorded " + std::to_string(dispatches_.size()));
  }
  return dispatches_.front();
}

std::vector<std::string> DispatchRecorder::names() const {
  std::vector<std::string> result;
  for (const Dispatch& d : dispatches_) result.push_back(d.function);
  return result;
}

namespace {

// What the device would refuse or leave undefined: an argument the kernel does not have, one left
// unset, a value whose size differs from the kernel's parameter, a texture for a value.
void check_signature(const Function& function, const std::map<int, Argument>& arguments) {
  const std::vector<size_t>& sizes = function.backend().get_argument_sizes();
  const std::vector<Function::ArgInfo>& infos = function.get_arg_list();
  std::string problems;
  for (size_t i = 0; i < infos.size(); ++i) {
    auto found = arguments.find(static_cast<int>(i));
    const std::string parameter = std::to_string(i) + " (" + infos[i].type_name + " " + infos[i].name + ")";
    if (found == arguments.end()) {
      problems += "; argument " + parameter + " is not set";
      continue;
    }
    // A type name ending in '*', such as "float*", marks a buffer parameter; anything else, an
    // empty name included, counts as a value.
    const bool pointer = !infos[i].type_name.empty() && infos[i].type_name.back() == '*';
    const Argument& argument = found->second;
    if (pointer != (argument.kind != Argument::Kind::bytes)) {
      problems += "; argument " + parameter + (pointer ? " needs a texture or buffer" : " needs a value");
    } else if (!pointer && sizes[i] != 0 && sizes[i] != argument.bytes.size()) {
      problems += "; argument " + parameter + " takes " + std::to_string(sizes[i]) + " bytes, got " +
                  std::to_string(argument.bytes.size());
    }
  }
  for (const auto& [index, argument] : arguments) {
    if (index < 0 || static_cast<size_t>(index) >= infos.size()) {
      problems += "; argument " + std::to_string(index) + " is past the kernel's " + std::to_string(infos.size());
    }
  }
  // Problems are gathered first, so one throw reports them all; each starts with "; " to follow
  // the kernel name.
  if (!problems.empty()) throw std::logic_error(function.get_name() + problems);
}

}  // namespace

void DispatchRecorder::dispatch(const Function& function, const EncodeFunction& encode,
                                const std::function<void(const EncodeFunction&)>& run) {
  RecordingEncoder recorder;
  CommandEncoder::Size grid = encode(recorder);  // an empty function throws as on the device
  // Checked before storing, so a refused dispatch is neither recorded nor run.
  check_signature(function, recorder.arguments());
  // Keeps the address of the function, which is valid only while that Function lives; the name and
  // path are held separately.
  dispatches_.push_back({function.get_name(), &function, function.get_wait_completed(), function.get_library_path(),
                         recorder.arguments(), grid});
  if (mode_ == Mode::record_and_run) {
    // Encode is not called a second time, so its side effects happen once. The lambda refers to
    // the local recorder, so run must call it before returning.
    run([&recorder, grid](CommandEncoder& encoder) {
      recorder.replay(encoder);
      return grid;
    });
  }
}

}  // namespace velumbra::testing
