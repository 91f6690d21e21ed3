#pragma once
// The one way a pass hands arguments to a compute function: by argument index, with a fixed byte
// layout per value type (no padding, alignment or conversion). The OpenCL C side of every layout
// is in gpu/abi/velumbra_abi.h.

#include <armadillo>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/math.h"

namespace velumbra {

class TextureHolder;
class MemoryHolder;

class CommandEncoder {
 public:
  // The dispatch grid of one pass, counted in threads (one per texel for image passes).
  struct Size {
    size_t width = 0;
    size_t height = 0;
    size_t depth = 0;
    bool operator==(const Size&) const = default;
  };

  // The back end's three primitive operations. Holders must not be empty.
  virtual void set(const std::shared_ptr<TextureHolder>& texture, int index) = 0;
  virtual void set(const std::shared_ptr<MemoryHolder>& memory, int index) = 0;
  virtual void set(const void* bytes, size_t length, int index) = 0;

  // Plain values, as their own bytes (little-endian on every supported platform).
  virtual void set(bool value, int index) { set_raw(value, index); }
  virtual void set(char value, int index) { set_raw(value, index); }
  virtual void set(signed char value, int index) { set_raw(value, index); }
  virtual void set(short value, int index) { set_raw(value, index); }
  virtual void set(int value, int index) { set_raw(value, index); }
  virtual void set(unsigned char value, int index) { set_raw(value, index); }
  virtual void set(unsigned short value, int index) { set_raw(value, index); }
  virtual void set(unsigned int value, int index) { set_raw(value, index); }
  virtual void set(float value, int index) { set_raw(value, index); }

  // Vectors and matrices: their elements in storage order, matrices column by column; a float3
  // is 12 bytes and a 3x3 matrix 36, not the 16 and 48 of padded GPU vector types.
  virtual void set(const math::float2& value, int index) { set_elements(value, index); }
  virtual void set(const math::float3& value, int index) { set_elements(value, index); }
  virtual void set(const math::float4& value, int index) { set_elements(value, index); }
  virtual void set(const arma::Mat<float>::fixed<2, 2>& value, int index) { set_elements(value, index); }
  virtual void set(const arma::Mat<float>::fixed<3, 3>& value, int index) { set_elements(value, index); }
  virtual void set(const arma::Mat<float>::fixed<4, 4>& value, int index) { set_elements(value, index); }
  virtual void set(const math::uint2& value, int index) { set_elements(value, index); }
  virtual void set(const math::uint3& value, int index) { set_elements(value, index); }
  virtual void set(const math::uint4& value, int index) { set_elements(value, index); }
  virtual void set(const math::int2& value, int index) { set_elements(value, index); }
  virtual void set(const math::int3& value, int index) { set_elements(value, index); }
  virtual void set(const math::int4& value, int index) { set_elements(value, index); }
  virtual void set(const math::bool2& value, int index) { set_elements(value, index); }
  virtual void set(const math::bool3& value, int index) { set_elements(value, index); }
  virtual void set(const math::bool4& value, int index) { set_elements(value, index); }

  // A raw pointer would otherwise convert to bool and pass one byte: hand pointers to the
  // (bytes, length, index) form instead.
  template <typename T>
  void set(const T* pointer, int index) = delete;

 protected:
  // Encoders live for one dispatch on the back end's stack and are only passed by reference.
  ~CommandEncoder() = default;

 private:
  template <typename T>
  void set_raw(const T& value, int index) {
    set(static_cast<const void*>(&value), sizeof(T), index);
  }
  template <typename Fixed>
  void set_elements(const Fixed& value, int index) {
    set(static_cast<const void*>(value.memptr()), value.n_elem * sizeof(typename Fixed::elem_type),
        index);
  }
};

}  // namespace velumbra
