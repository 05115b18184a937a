// The image checksum (see image_checksum.h).
#include "image/image_checksum.h"

namespace image {

void ImageChecksum::add(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  const std::size_t size = bytes.size();
  while (i < size) {
    const std::uint64_t at = length_ + i;
    // A byte of the CheckSum field counts as 0.
    if (at - checkSumOffset_ < 4) {
      ++i;
      continue;
    }
    // Bytes at even offsets are a word's low half, at odd ones its high half.
    const std::uint32_t shift = (at & 1) ? 8 : 0;
    if (shift == 0 && i + 1 < size && at + 1 - checkSumOffset_ >= 4) {
      sum_ += static_cast<std::uint32_t>(bytes[i]) | (static_cast<std::uint32_t>(bytes[i + 1]) << 8);
      i += 2;
      continue;
    }
    sum_ += static_cast<std::uint32_t>(bytes[i]) << shift;
    ++i;
  }
  length_ += size;
}

std::uint32_t ImageChecksum::finish() const {
  std::uint64_t sum = sum_;
  while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
  return static_cast<std::uint32_t>(sum + length_);
}

std::uint32_t imageChecksum(std::span<const std::uint8_t> file, std::uint64_t checkSumOffset) {
  ImageChecksum checksum(checkSumOffset);
  checksum.add(file);
  return checksum.finish();
}

}  // namespace image
