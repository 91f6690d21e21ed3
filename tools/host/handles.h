#pragma once
// What a handle handed to a plug-in points to. The host records every live handle with its kind, so a
// plug-in that passes a stale, foreign or wrong-kind handle gets kOfxStatErrBadHandle instead of a crash.

namespace velumbra::host {

enum class HandleKind {
  property_set,
  effect,
  param_set,
  param,
  clip,
  image_memory,
  mutex,
  interact,
};

class Host;

// Registers an object's address with its host for as long as the object lives.
class Registration {
 public:
  Registration(Host& host, const void* address, HandleKind kind);
  ~Registration();
  Registration(const Registration&) = delete;
  Registration& operator=(const Registration&) = delete;

  Host& host() const { return host_; }

 private:
  Host& host_;
  const void* address_;
  HandleKind kind_;
};

}  // namespace velumbra::host
