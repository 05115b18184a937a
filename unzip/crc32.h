// The CRC-32 of entry data (the ZIP format's, as zlib's crc32 computes it),
// continued from `crc` (0 to start) over `size` bytes.
#pragma once

#include <zlib.h>

#include <cstdint>

namespace unzip {

inline std::uint32_t entryCrc(std::uint32_t crc, const std::uint8_t* data, std::uint32_t size) {
  return static_cast<std::uint32_t>(crc32(crc, data, size));
}

}  // namespace unzip
