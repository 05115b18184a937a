// Finding the end of central directory record near the end of a source.
#pragma once

#include <cstdint>

#include "unzip/byte_source.h"

namespace unzip {

inline constexpr std::uint32_t kEndRecordSearchLimit = 65535;  // bytes back from the end
inline constexpr std::uint32_t kEndSearchWindow = 1028;        // 1,024 plus a 4-byte overlap

// Searches the last 65,535 bytes (counted from the source's origin) for the
// end record signature, nearest the end first, in windows of 1,028 bytes
// that overlap by 4. Returns its position from the origin, or 0 when none was
// found (a hit at 0 alone counts as none), also when a positioning or read
// failed; `*readFailed` then tells the two apart.
std::uint32_t findEndRecord(ByteSource& source, bool* readFailed);

}  // namespace unzip
