// Extraction into a caller's buffer, one piece per call.
#pragma once

#include <cstdint>

#include "unzip/archive_reader.h"

namespace unzip {

// Places the next piece of entry `index` in `buffer` (`length` bytes);
// opens the entry when it is not the one in progress. ARC_MORE_DATA,
// ARC_OK at the end, ARC_INFLATE_FAILED, or ARC_BAD_ARGUMENT (index out of
// range, no buffer, length 0).
ArchiveResult extractToMemory(ArchiveReader& reader, std::int32_t index, void* buffer,
                              std::uint32_t length);

}  // namespace unzip
