// The ring of in-flight regions.
#include "zip_component/in_flight_ring.h"

#include <cstdlib>

namespace zip_component {

InFlightRing::~InFlightRing() { std::free(block_); }

bool InFlightRing::reserve(std::uint32_t bytes, std::uint32_t smallest) {
  for (std::uint32_t size = bytes; size >= smallest && size != 0; size /= 2) {
    block_ = static_cast<std::uint8_t*>(std::malloc(size));
    if (block_ != nullptr) {
      capacity_ = size;
      return true;
    }
  }
  return false;
}

std::uint8_t* InFlightRing::take(std::uint32_t size) {
  if (size == 0 || size > capacity_) return nullptr;
  std::uint32_t at = 0;
  if (!out_.empty()) {
    const std::uint32_t oldest = out_.front().offset;
    const std::uint32_t end = out_.back().offset + out_.back().size;
    if (end > oldest) {  // the regions out lie in one run: room after it, or before it
      if (capacity_ - end >= size) {
        at = end;
      } else if (oldest >= size) {
        at = 0;
      } else {
        return nullptr;
      }
    } else {  // they wrap: room only between the newest and the oldest
      if (oldest - end < size) return nullptr;
      at = end;
    }
  }
  out_.push_back(Region{at, size});
  return block_ + at;
}

void InFlightRing::giveBackOldest() {
  if (!out_.empty()) out_.pop_front();
}

}  // namespace zip_component
