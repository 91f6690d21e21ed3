#pragma once
// How the rows of a host image lie in memory, checked before any byte is moved: a transfer
// never reads or writes outside the host's buffer.

#include <cstddef>

#include "core/error.h"

namespace velumbra {

struct RowLayout {
  size_t width = 0;   // pixels per row
  size_t height = 0;  // rows
  // Bytes from one row to the next; 0 means packed rows (width × 16 bytes). Negative: row y + 1
  // lies below row y in memory (rows stored top down), row 0 still at the data pointer.
  ptrdiff_t row_bytes = 0;

  static constexpr size_t pixel_bytes = 16;  // RGBA, 32-bit float per channel

  size_t packed_row_bytes() const { return width * pixel_bytes; }
  ptrdiff_t pitch() const { return row_bytes == 0 ? static_cast<ptrdiff_t>(packed_row_bytes()) : row_bytes; }
  bool is_packed() const { return pitch() == static_cast<ptrdiff_t>(packed_row_bytes()); }
  // Error 503 for a row shorter than its pixels (rows would overlap).
  Error check() const;
  // The byte offset of row y from the data pointer (negative for top-down rows).
  ptrdiff_t row_offset(size_t y) const { return static_cast<ptrdiff_t>(y) * pitch(); }
  // Bytes from the first to the last byte the image covers, from its lowest address.
  size_t span_bytes() const;
  // Offset of the lowest address from the data pointer (0 unless rows run top down).
  ptrdiff_t lowest_offset() const { return pitch() < 0 && height > 0 ? row_offset(height - 1) : 0; }
};

}  // namespace velumbra
