#pragma once
// A process-wide object created on first use (thread-safe) and destroyed at unload.

namespace velumbra {

template <typename T>
class Singleton {
 public:
  static T& instance() {
    static T object;
    return object;
  }

 protected:
  Singleton() = default;
};

}  // namespace velumbra
