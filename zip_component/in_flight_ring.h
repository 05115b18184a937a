// The inflate pipeline's memory: one block, taken once, from which each
// entry read ahead gets one region (its inflated bytes, then its compressed
// ones) that is given back when the entry has been written. Entries are
// written in the order they were read, so the regions are handed out and
// given back first in, first out, as in a ring; a region that does not fit
// before the block's end starts again at its beginning.
#pragma once

#include <cstdint>

namespace zip_component {

class InFlightRing {
 public:
  InFlightRing() = default;
  InFlightRing(const InFlightRing&) = delete;
  InFlightRing& operator=(const InFlightRing&) = delete;
  ~InFlightRing();

  // Takes the block: `bytes`, or when the C heap cannot give that much
  // (a 32-bit process with little address space left), the largest of its
  // halves down to `smallest` that it gives. False when none.
  bool reserve(std::uint32_t bytes, std::uint32_t smallest);
  std::uint32_t capacity() const { return capacity_; }

  // A region of `size` bytes after those handed out, or nullptr when there
  // is no room for it before the oldest region still out.
  std::uint8_t* take(std::uint32_t size);

  // Gives back the oldest region still out; `nextOldest` is the region
  // that is then the oldest, nullptr when none is left.
  void giveBackOldest(const std::uint8_t* nextOldest);

 private:
  std::uint8_t* block_ = nullptr;
  std::uint32_t capacity_ = 0;
  bool empty_ = true;        // no region is out
  std::uint32_t oldest_ = 0; // where the oldest region out begins
  std::uint32_t end_ = 0;    // where the newest one ends
};

}  // namespace zip_component
