// The ring of in-flight regions.
#include "zip_component/in_flight_ring.h"

namespace zip_component {

bool InFlightRing::reserve(std::uint32_t bytes, std::uint32_t smallest) {
  for (std::uint32_t size = bytes; size >= smallest && size != 0; size /= 2) {
    block_.reset(static_cast<std::uint8_t*>(std::malloc(size)));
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
  if (!empty_) {
    if (end_ > oldest_) {  // the regions out lie in one run: room after it, or before it
      if (capacity_ - end_ >= size) {
        at = end_;
      } else if (oldest_ >= size) {
        at = 0;
      } else {
        return nullptr;
      }
    } else {  // they wrap: room only between the newest and the oldest
      if (oldest_ - end_ < size) return nullptr;
      at = end_;
    }
  } else {
    oldest_ = 0;
  }
  empty_ = false;
  end_ = at + size;
  return block_.get() + at;
}

void InFlightRing::giveBackOldest(const std::uint8_t* nextOldest) {
  if (nextOldest == nullptr) {
    empty_ = true;
  } else {
    oldest_ = static_cast<std::uint32_t>(nextOldest - block_.get());
  }
}

std::uint8_t* InFlightRing::setAside(std::uint32_t size) {
  if (!empty_ || aside_ != 0 || size == 0 || size >= capacity_) return nullptr;
  aside_ = size;
  capacity_ -= size;
  return block_.get() + capacity_;
}

void InFlightRing::giveBackAside(std::uint32_t size) {
  // Regions out all lie before the old capacity, so the ring's state holds.
  if (size > aside_) size = aside_;
  capacity_ += size;
  aside_ -= size;
}

}  // namespace zip_component
