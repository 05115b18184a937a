// The inflate pipeline's memory: one block, taken once, from which each
// entry read ahead gets one region (its inflated bytes, then its compressed
// ones) that is given back when the entry has been written. Entries are
// written in the order they were read, so the regions are handed out and
// given back first in, first out, as in a ring; a region that does not fit
// before the block's end starts again at its beginning. One region may be
// set aside at the block's end for an entry read out of that order (the
// largest, inflated first); the ring is the rest until it comes back.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace zip_component {

class InFlightRing {
 public:
  // Takes the block: `bytes`, or when the C heap cannot give that much
  // (a 32-bit process with little address space left), the largest of its
  // halves down to `smallest` that it gives. False when none.
  bool reserve(std::uint32_t bytes, std::uint32_t smallest);
  // The bytes the ring may hand out now (the block without the region set
  // aside).
  std::uint32_t capacity() const { return capacity_; }

  // A region of `size` bytes after those handed out, or nullptr when there
  // is no room for it before the oldest region still out.
  std::uint8_t* take(std::uint32_t size);

  // Gives back the oldest region still out; `nextOldest` is the region
  // that is then the oldest, nullptr when none is left.
  void giveBackOldest(const std::uint8_t* nextOldest);

  // Sets the block's last `size` bytes aside, before any region is taken:
  // nullptr when they are not all free or would leave no ring.
  std::uint8_t* setAside(std::uint32_t size);
  // Gives the first `size` bytes of what is set aside back to the ring.
  void giveBackAside(std::uint32_t size);

 private:
  struct Free {
    void operator()(std::uint8_t* block) const { std::free(block); }
  };
  std::unique_ptr<std::uint8_t, Free> block_;
  std::uint32_t capacity_ = 0;
  std::uint32_t aside_ = 0;  // bytes set aside at the block's end
  bool empty_ = true;        // no region is out
  std::uint32_t oldest_ = 0; // where the oldest region out begins
  std::uint32_t end_ = 0;    // where the newest one ends
};

}  // namespace zip_component
