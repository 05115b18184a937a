// The CRC-32 of entry data (the ZIP format's, the value zlib's crc32 gives),
// continued from `crc` (0 to start) over `size` bytes. libdeflate's is the
// faster of the two on the host and under Wine (docs/performance.md).
#pragma once

#include <libdeflate.h>

#include <cstdint>

namespace unzip {

inline std::uint32_t entryCrc(std::uint32_t crc, const std::uint8_t* data, std::uint32_t size) {
  return libdeflate_crc32(crc, data, size);
}

}  // namespace unzip
