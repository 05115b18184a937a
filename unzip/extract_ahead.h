// Extraction with the data inflated elsewhere, for an extraction that
// inflates entries ahead on other threads while it writes them in order.
// Three parts: the list of the entries worth inflating ahead, read from
// the central directory through the handle's own source (on the thread
// that uses the handle); reading such an entry's data and inflating them
// whole on any thread (through a file of that thread's own, no call of the
// port, no last result); and writing an entry's file from its inflated
// bytes.
//
// The handle's operations keep their behaviour: the list is read on a
// cursor of its own and leaves the handle's cursor, its cached entry and
// its last result as they were.
#pragma once

#include <cstdint>
#include <memory>

#include "port/positioned_file.h"
#include "unzip/archive.h"
#include "unzip/directory_cursor.h"

struct libdeflate_decompressor;

namespace unzip {

// ---- The entries worth inflating ahead ---------------------------------------------

// A deflated file entry with data (compressed and inflated sizes above 0).
struct AheadEntry {
  std::int32_t index = -1;
  CentralRecord record{};               // its central record
  std::uint32_t localHeaderOffset = 0;  // from the archive start
  std::uint32_t archiveStart = 0;       // bytes of the file before the archive
};

// Those entries of the central directory in archive order, up to the first
// record that does not read (the extraction stops there itself).
class AheadList {
 public:
  AheadList() = default;
  AheadList(const AheadList&) = delete;
  AheadList& operator=(const AheadList&) = delete;

  // Reads the list over an open handle: false for a handle that is not
  // live or when no memory can be had for it.
  bool read(ArchiveHandle* handle);

  std::uint32_t size() const { return count_; }
  const AheadEntry& operator[](std::uint32_t position) const { return entries_[position]; }

 private:
  std::unique_ptr<AheadEntry[]> entries_;
  std::uint32_t count_ = 0;
};

// Reads the entry's compressed data (record.compressedSize bytes) into
// `data` through `file`, the archive's file opened by this thread, after
// testing its local header against the central record as the reader does.
// False when a read fails, the header does not agree or the data lie
// beyond 2 GiB - 1: the extraction then streams the entry in its turn.
bool aheadReadData(port::PositionedFile& file, const AheadEntry& entry, std::uint8_t* data);

// ---- Inflating -----------------------------------------------------------------------------

// The inflate state of one thread.
class WholeInflater {
 public:
  // Inflates `entry`'s data into `output` (its uncompressed size): true
  // when they give exactly that size with the entry's CRC-32. With the
  // check of zlib's rules (deflateWithinZlibRules, which may run elsewhere)
  // this is the verdict under which the stream's whole-entry inflate stands
  // for zlib's stream (wholeInflateVerified). False too when no
  // decompressor can be had.
  bool inflate(const AheadEntry& entry, const std::uint8_t* data, std::uint8_t* output);

 private:
  struct Free {
    void operator()(libdeflate_decompressor* decompressor) const;
  };
  std::unique_ptr<libdeflate_decompressor, Free> decompressor_;
};

// ---- Writing ---------------------------------------------------------------------------------

// Writes file entry `index` to the file named `target` from `data`, its
// whole inflated content of `size` bytes, found good by WholeInflater and
// the rules' check: the same files, attributes and times as
// archiveExtractEntry with KIND_FILE_NAME, the data taken from here
// instead of the archive's stream. The data go out in writes of up to
// kWriteChunk bytes; a write that fails or comes short is followed by
// writes of the stream's 16,384 bytes from where the file stands, so that
// a disk that fills leaves the same partial file and the same failure as
// the stream's pieces (a disk refusing a write that does not fit whole, as
// Windows does, still takes the pieces that fit). Returns
// ARC_OK, ARC_FILE_OPEN_FAILED, ARC_STREAM_FAILED for a write that fails,
// the codes of archiveGetEntry, or ARC_BAD_ARGUMENT for a directory entry,
// an index out of range, no target or a size other than the entry's. Sets
// the last result.
inline constexpr std::uint32_t kWriteChunk = 1024 * 1024;
ArchiveResult archiveWriteEntry(ArchiveHandle* handle, std::int32_t index, const char* target,
                                const std::uint8_t* data, std::uint32_t size);

}  // namespace unzip
