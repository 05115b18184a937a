// The reader behind an ArchiveHandle, and the helpers the public operations
// share (internal to the reader).
#pragma once

#include <cstdint>

#include "unzip/archive.h"
#include "unzip/directory_cursor.h"

namespace unzip {

inline constexpr std::uint32_t kOutputPieceSize = 16384;  // extraction to a handle or name
inline constexpr std::uint32_t kMaxExtraLength = 65535;

class ArchiveReader {
 public:
  DirectoryCursor* cursor = nullptr;             // owned
  std::int32_t openIndex = -1;                   // entry being extracted into memory
  ArchiveEntry cachedEntry{};                    // the last successful entry request
  std::int32_t cachedIndex = -1;
  char rootDirectory[port::kMaxPath] = {};       // current directory at opening + '\'
  std::uint8_t extra[kMaxExtraLength];           // the local extra field being scanned
  std::uint8_t piece[kOutputPieceSize];          // one output piece
};

// Stores `result` as the process-wide last result and returns it.
ArchiveResult finishWith(ArchiveResult result);

// ARC_OK for a live handle, ARC_BAD_ARGUMENT for none, ARC_WRONG_HANDLE for
// another kind tag.
ArchiveResult checkHandle(const ArchiveHandle* handle);

// Closes an entry stream left open by extraction into memory.
void closeOpenEntry(ArchiveReader& reader);

// Moves the cursor to `index` and builds its entry record as archiveGetEntry
// describes it, or copies the cached one when the index matches; caches the
// result. ARC_OK, ARC_ENTRY_CORRUPT or ARC_READ_FAILED.
ArchiveResult readEntryRecord(ArchiveReader& reader, std::int32_t index, ArchiveEntry* entry);

}  // namespace unzip
