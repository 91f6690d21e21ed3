#pragma once
// The colour spaces a user can choose for the incoming frames: the input context fills its choice
// from this list and stores the chosen entry in State::Input::space; the preset reader maps a
// saved id back to its record. Which entries exist follows the process-wide Defaults (ACES and
// camera support), read once when the list is built; the index of an entry is its position.

#include <cstddef>
#include <string>
#include <vector>

#include "lut/stream_space.h"

namespace velumbra::processor {

class StreamInput final {
 public:
  // The index of "none found".
  static constexpr size_t npos = static_cast<size_t>(-1);

  StreamInput();

  size_t sources_size() const { return sources_.size(); }

  // The entry at `index`; the Rec.709 entry for npos or an index past the end, so that a saved
  // index or id this host does not offer (a camera input without camera support) still yields a
  // complete record a stream transform can apply.
  virtual const _VLBR_StreamSpace_& get_source_by_index(size_t index) const;
  // The first entry whose id (or name) equals the string byte for byte; npos when none does.
  virtual size_t get_source_index_by_id(const std::string& id) const;
  virtual size_t get_source_index_by_name(const std::string& name) const;

 private:
  std::vector<_VLBR_StreamSpace_> sources_;
};

}  // namespace velumbra::processor
