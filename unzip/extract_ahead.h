// Extraction with the data inflated elsewhere, for an extraction that
// inflates entries ahead on other threads while it writes them in order.
// Three parts: reading entries' deflated data ahead through the handle's
// own source (on the thread that uses the handle, so every file call stays
// on it), inflating such data whole on any thread (no file call, no last
// result), and writing an entry's file from its inflated bytes.
//
// The handle's operations keep their behaviour: reading ahead walks the
// central directory on a cursor of its own and leaves the handle's cursor,
// its cached entry and its last result as they were.
#pragma once

#include <cstdint>

#include "unzip/archive.h"

struct libdeflate_decompressor;

namespace unzip {

// ---- Reading ahead ---------------------------------------------------------------------

// One deflated file entry's data as read ahead.
struct AheadEntry {
  std::int32_t index = -1;
  std::uint32_t compressedSize = 0;
  std::uint32_t size = 0;         // uncompressed, from the central record
  std::uint32_t crc = 0;          // the central record's
  std::uint8_t* data = nullptr;   // compressedSize bytes, in the caller's buffer
};

enum class AheadStep : std::uint8_t {
  kRead,       // *entry holds the next entry's data
  kPassed,     // the next entry is not read ahead (a directory, stored, empty,
               // compressed and inflated sizes together above `largest`, data
               // beyond 2 GiB - 1 or unreadable): its extraction streams it
  kNoRoom,     // the next entry would be read, but the caller has no room for
               // it now: the next call looks at it again
  kEnd,        // nothing further: past the last entry, or a central record or
               // local header that does not read or agree (the extraction
               // stops there itself)
};

// Gives the buffer an entry's data are read into (`compressedSize` bytes,
// for an entry of `size` bytes inflated), or nullptr when there is no room
// for it now.
using AheadBuffer = std::uint8_t* (*)(void* context, std::uint32_t compressedSize,
                                      std::uint32_t size);

class AheadReader;

// A reader of entries' data ahead over an open handle, from entry 0 on;
// nullptr for a handle that is not live or when no memory can be had. It
// must be closed before the handle.
AheadReader* aheadOpen(ArchiveHandle* handle);

// Looks at the next entry: reads its data into a buffer from `buffer` when
// it is a deflated file entry whose compressed and inflated sizes together
// are at most `largest`. Every step but kNoRoom moves on to the entry after
// it; after kPassed and kEnd a buffer taken is no longer used.
AheadStep aheadNext(AheadReader* reader, std::uint32_t largest, AheadBuffer buffer, void* context,
                    AheadEntry* entry);

void aheadClose(AheadReader* reader);

// ---- Inflating -----------------------------------------------------------------------------

// The inflate state of one thread.
class WholeInflater {
 public:
  WholeInflater() = default;
  WholeInflater(const WholeInflater&) = delete;
  WholeInflater& operator=(const WholeInflater&) = delete;
  ~WholeInflater();

  // Inflates the entry's data into `output` (entry.size bytes): true when
  // they give exactly that size with the entry's CRC-32, the verdict under
  // which the stream's whole-entry inflate stands for zlib's stream
  // (wholeInflateVerified). False too when no decompressor can be had.
  bool inflate(const AheadEntry& entry, std::uint8_t* output);

 private:
  libdeflate_decompressor* decompressor_ = nullptr;
};

// ---- Writing ---------------------------------------------------------------------------------

// Writes file entry `index` to the file named `target` from `data`, its
// whole inflated content of `size` bytes, found good by WholeInflater: the
// same calls, files, attributes and times as archiveExtractEntry with
// KIND_FILE_NAME, the data taken from here instead of the archive's stream
// (written in the same 16,384-byte pieces). Returns ARC_OK,
// ARC_FILE_OPEN_FAILED, ARC_STREAM_FAILED for a write that fails, the codes
// of archiveGetEntry, or ARC_BAD_ARGUMENT for a directory entry, an index
// out of range, no target or a size other than the entry's. Sets the last
// result.
ArchiveResult archiveWriteEntry(ArchiveHandle* handle, std::int32_t index, const char* target,
                                const std::uint8_t* data, std::uint32_t size);

}  // namespace unzip
