#pragma once
// Process-wide settings that the film-look engine and some contexts read but cannot derive from
// the effect state. The host-dependent ones are written once by the load action; the rest are
// fixed at start-up. Nothing creates an object of this class.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/math.h"

namespace velumbra {

class Defaults {
 public:
  enum Host : int32_t { host_default = 0, host_alternate = 1 };
  enum OverlayType : int32_t { overlay_none = 0, overlay_host = 1000 };

  static void set_host(Host host) { host_.store(host, std::memory_order_relaxed); }
  static Host get_host() { return host_.load(); }
  static void set_overlay_type(OverlayType type) { overlay_type_.store(type, std::memory_order_relaxed); }
  static OverlayType get_overlay_type() { return overlay_type_.load(); }
  static void set_camera_supported(bool supported) { camera_.store(supported, std::memory_order_relaxed); }
  static bool is_camera_supported() { return camera_.load(); }
  static void set_aces_supported(bool supported) { aces_.store(supported, std::memory_order_relaxed); }
  static bool is_aces_supported() { return aces_.load(); }

  // The false-colour map flattened: red, green, blue of each zone in order (48 floats).
  static std::vector<float> get_color_map();

  static const std::string default_profile_id;
  static const std::vector<math::float3> false_color_map;
  // The LUT container key (32 bytes), read from the settings at load; empty when none is
  // configured, which only makes enciphered containers unreadable.
  static std::vector<uint8_t> key;

 private:
  static inline std::atomic<Host> host_{host_default};
  // Atomic too, though only the load action writes it: readers run on render threads.
  static inline std::atomic<OverlayType> overlay_type_{overlay_none};
  static inline std::atomic<bool> camera_{true};
  static inline std::atomic<bool> aces_{false};
};

}  // namespace velumbra
