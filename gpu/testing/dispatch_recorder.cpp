#include "gpu/testing/dispatch_recorder.h"

#include "gpu/function.h"

namespace velumbra::testing {

void RecordingEncoder::set(const std::shared_ptr<TextureHolder>& texture, int index) {
  arguments_[index] = Argument{Argument::Kind::texture, {}, texture, nullptr};
}

void RecordingEncoder::set(const std::shared_ptr<MemoryHolder>& memory, int index) {
  arguments_[index] = Argument{Argument::Kind::memory, {}, nullptr, memory};
}

void RecordingEncoder::set(const void* bytes, size_t length, int index) {
  const auto* data = static_cast<const uint8_t*>(bytes);
  arguments_[index] = Argument{Argument::Kind::bytes, {data, data + length}, nullptr, nullptr};
}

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

void DispatchRecorder::dispatch(const Function& function, const EncodeFunction& encode,
                                const std::function<void(const EncodeFunction&)>& run) {
  RecordingEncoder recorder;
  CommandEncoder::Size grid = encode(recorder);  // an empty function throws as on the device
  dispatches_.push_back({function.get_name(), recorder.arguments(), grid});
  if (mode_ == Mode::record_and_run) {
    run([&recorder, grid](CommandEncoder& encoder) {
      recorder.replay(encoder);
      return grid;
    });
  }
}

}  // namespace velumbra::testing
