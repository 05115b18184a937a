// Statuses of the directory cursor and its entry stream (internal to the
// reader; the public operations turn them into ARC_* codes), and the range
// of positions the reader hands to the platform.
#pragma once

#include <cstdint>

#include "port/port.h"

namespace unzip {

using CursorStatus = int;

inline constexpr CursorStatus CUR_OK = 0;
inline constexpr CursorStatus CUR_IO_ERROR = -1;          // positioning or read failed, or short
inline constexpr CursorStatus CUR_END_OF_LIST = -100;     // there is no next entry
inline constexpr CursorStatus CUR_BAD_PARAMETER = -102;   // no valid current record, no stream
inline constexpr CursorStatus CUR_BAD_ARCHIVE = -103;     // a signature or consistency test failed
inline constexpr CursorStatus CUR_OUT_OF_MEMORY = -104;   // no memory for an entry stream
inline constexpr CursorStatus CUR_CRC_MISMATCH = -105;    // finished entry, CRC-32 differs

// Positions go to the platform as signed 32-bit file offsets: anything that
// would pass port::kMaxPosition fails instead of wrapping.
using port::kMaxPosition;

}  // namespace unzip
