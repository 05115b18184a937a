// The image checksum Windows records in a program's PE header (the optional
// header's CheckSum, as CheckSumMappedFile computes it): the file taken as
// little-endian 16-bit words, the CheckSum field itself as zeros, an odd last
// byte as a word of its own; the words added with the carry folded back in
// (a one's-complement sum, so the carries may as well be folded at the end),
// then the file's length added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace image {

// Adds up a file given in successive pieces of any sizes.
class ImageChecksum {
 public:
  // `checkSumOffset`: where the CheckSum field lies in the file.
  explicit ImageChecksum(std::uint64_t checkSumOffset) : checkSumOffset_(checkSumOffset) {}

  // The next `bytes` of the file.
  void add(std::span<const std::uint8_t> bytes);

  // The checksum of everything added so far, as the whole file.
  std::uint32_t finish() const;

 private:
  std::uint64_t checkSumOffset_;
  std::uint64_t length_ = 0;  // bytes added so far
  std::uint64_t sum_ = 0;     // the words added, carries not yet folded
};

// The checksum of a whole file held in memory.
std::uint32_t imageChecksum(std::span<const std::uint8_t> file, std::uint64_t checkSumOffset);

}  // namespace image
