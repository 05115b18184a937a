// A byte block as stored: at offset 0 the dimension count (little-endian 32
// bits, always 1), at offset 4 the signed little-endian 32-bit element count,
// from offset 8 the bytes. A byte-block value is the address of its head.
// The constants segment stores the product archive as one; the platform's
// write-to-file command takes them.
#pragma once

#include <cstdint>

#include "port/little_endian.h"

namespace segment {

inline constexpr std::uint32_t kByteBlockHeadSize = 8;
inline constexpr std::uint32_t kByteBlockCountOffset = 4;

struct ByteBlockView {
  const std::uint8_t* head;    // the stored value: address of the dimension count
  std::int32_t count;          // element count, read from head + 4
  const std::uint8_t* bytes;   // head + 8
};

// The element count in the head at `head`, as stored (it may be negative).
inline std::int32_t byteBlockCount(const std::uint8_t* head) {
  return static_cast<std::int32_t>(port::le32At(head + kByteBlockCountOffset));
}

// The first byte of the block whose head is at `head`.
inline const std::uint8_t* byteBlockBytes(const std::uint8_t* head) {
  return head + kByteBlockHeadSize;
}

// Reads the head of the byte block stored at `head`. False when the
// dimension count is not 1 or the element count is negative.
inline bool readByteBlock(const std::uint8_t* head, ByteBlockView* block) {
  const std::int32_t count = byteBlockCount(head);
  if (port::le32At(head) != 1 || count < 0) return false;
  *block = ByteBlockView{head, count, byteBlockBytes(head)};
  return true;
}

}  // namespace segment
