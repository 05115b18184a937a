// Testing the current entry's local file header against its central record.
#pragma once

#include <cstdint>

#include "unzip/directory_cursor.h"

namespace unzip {

// Where the current entry's local extra field and data lie, from the
// archive start.
struct LocalHeaderInfo {
  std::uint32_t extraPosition;
  std::uint32_t extraLength;
  std::uint32_t dataStart;
};

// Reads the local header of the current entry. Fails with CUR_BAD_ARCHIVE
// when its signature is wrong, its method differs from the central record's
// or is neither 0 nor 8, its name length differs, or (with general-purpose
// bit 3 clear) its CRC-32 or sizes differ; CUR_IO_ERROR when it cannot be
// read or lies beyond 2 GiB - 1; CUR_BAD_PARAMETER without a valid current
// record. Version, flags, DOS time and extra length are not compared.
CursorStatus cursorTestLocalHeader(DirectoryCursor& cursor, LocalHeaderInfo* info);

// The same test of a local header's kLocalHeaderSize bytes, read elsewhere,
// against the entry's central record: CUR_BAD_ARCHIVE or CUR_IO_ERROR as
// above, or CUR_OK with *info filled.
CursorStatus checkLocalHeader(const std::uint8_t* header, const CentralRecord& central,
                              std::uint32_t localHeaderOffset, std::uint32_t archiveStart,
                              LocalHeaderInfo* info);

}  // namespace unzip
