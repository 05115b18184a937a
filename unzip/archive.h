// The ZIP reader's public interface: open an archive held in a file, behind a
// file handle or in a memory block; read its entries' records (name, Windows
// attributes, three file times, sizes); extract an entry into a named file,
// onto a handle or piece by piece into a buffer.
//
// The reader understands single-disk archives (also when other data precede
// them) with the methods stored (0) and deflated (8). It has no encryption,
// ZIP64 or multi-disk support. Every file-system call goes through
// port::current(), so a test port can fail any of them.
//
// Every operation returns a result code and stores it as the process-wide
// last result (archiveLastResult). Failures are results, never exceptions, and
// a failed operation leaves the handle usable. A handle is used by one thread
// at a time.
//
// Sections: result codes; source and target kinds; records; operations.
#pragma once

#include <cstdint>

#include "port/port.h"

namespace unzip {

// ---- Result codes --------------------------------------------------------------

using ArchiveResult = std::uint32_t;

inline constexpr ArchiveResult ARC_OK = 0;                       // success
inline constexpr ArchiveResult ARC_HANDLE_COPY_FAILED = 0x100;   // source handle not duplicable
inline constexpr ArchiveResult ARC_FILE_OPEN_FAILED = 0x200;     // archive or output file
inline constexpr ArchiveResult ARC_STREAM_FAILED = 0x400;        // extraction to handle/name
inline constexpr ArchiveResult ARC_MORE_DATA = 0x600;            // memory: call again
inline constexpr ArchiveResult ARC_ENTRY_CORRUPT = 0x700;        // headers disagree
inline constexpr ArchiveResult ARC_READ_FAILED = 0x800;          // local extra field unreadable
inline constexpr ArchiveResult ARC_BAD_ARGUMENT = 0x10000;       // no handle, index, kind
inline constexpr ArchiveResult ARC_WRONG_HANDLE = 0x80000;       // kind tag is not 1
inline constexpr ArchiveResult ARC_NOT_SEEKABLE = 0x2000000;     // source handle not a disk file
inline constexpr ArchiveResult ARC_INFLATE_FAILED = 0x5000000;   // extraction into memory

// The code's name ("ARC_OK", "ARC_MORE_DATA", ...), or nullptr for a value
// that is none of the codes above.
const char* archiveResultName(ArchiveResult code);

// The result of the most recent operation of any handle in this process.
ArchiveResult archiveLastResult();

// ---- Source and target kinds ------------------------------------------------

// KIND_HANDLE: `source`/`target` points to a port::FileHandle.
// KIND_FILE_NAME: `source`/`target` is a NUL-terminated narrow path.
// KIND_MEMORY: `source`/`target` is a block of `length` bytes.
inline constexpr std::int32_t KIND_HANDLE = 1;
inline constexpr std::int32_t KIND_FILE_NAME = 2;
inline constexpr std::int32_t KIND_MEMORY = 3;

// ---- Records ---------------------------------------------------------------------

// One entry as archiveGetEntry reports it.
struct ArchiveEntry {
  std::int32_t index;                // 0-based place; for index -1 the entry count
  char name[port::kMaxPath];         // stored bytes as they are, NUL-terminated (259 at most)
  std::uint32_t attributes;          // Windows attribute flags (port::kAttr*)
  port::FileTime accessTime;         // 0 when unknown
  port::FileTime creationTime;       // 0 when unknown
  port::FileTime modificationTime;   // 0 when unknown
  std::uint32_t compressedSize;      // from the central record
  std::uint32_t uncompressedSize;    // from the central record
};

class ArchiveReader;  // defined in unzip/archive_reader.h

inline constexpr std::int32_t kReaderHandleTag = 1;

// What archiveOpen returns. Callers only pass it back.
struct ArchiveHandle {
  std::int32_t kind;       // kReaderHandleTag for a live handle
  ArchiveReader* reader;   // owned
};

// ---- Operations ----------------------------------------------------------------
//
// Every operation that takes a handle first answers a null handle with
// ARC_BAD_ARGUMENT and a handle whose kind is not kReaderHandleTag with
// ARC_WRONG_HANDLE.

// Opens an archive. The process's current directory at this moment, followed
// by '\', becomes the handle's root directory (see archiveExtractEntry).
//   KIND_HANDLE: *source is an open file handle positioned at the archive's
//     first byte (other data may precede the archive there too); it is
//     duplicated and stays the caller's. `length` is ignored.
//   KIND_FILE_NAME: source is the archive's path; the file is held open,
//     shared for reading, until archiveClose. `length` is ignored.
//   KIND_MEMORY: source is a block of `length` bytes, referenced, not
//     copied; it must outlive the handle.
// Returns the handle with last result ARC_OK, or nullptr with last result:
//   ARC_BAD_ARGUMENT       a null source, another kind, a block over 2 GiB - 1
//   ARC_NOT_SEEKABLE       the handle is not a disk file
//   ARC_HANDLE_COPY_FAILED the handle cannot be duplicated
//   ARC_FILE_OPEN_FAILED   the file cannot be opened for reading
//   ARC_ENTRY_CORRUPT      no usable end record: none in the last 65,535
//                          bytes, the only one at position 0, a disk other
//                          than 0, differing entry counts, or a central
//                          directory that does not end before it
//   ARC_READ_FAILED        the source cannot be read while the end record is
//                          searched for or read, or no memory for the reader
ArchiveHandle* archiveOpen(const void* source, std::uint32_t length, std::int32_t kind);

// Fills *entry with entry `index` (0 to count - 1), or with the global record
// for index -1: index = the entry count, empty name, everything else 0.
// Attributes: normal (0x80) always; directory (0x10) for external attribute
// bit 30 or bit 4; archive (0x20) for bit 5; hidden (0x02) for bit 1; system
// (0x04) for bit 2; read-only (0x01) when bit 23 (Unix owner-write) is clear
// or bit 0 is set. Times: the DOS date and time taken as UTC, then the first
// 'UT' block of the local extra field replaces the modification, access and
// creation times it holds. An invalid DOS date or time leaves all three 0
// unless a 'UT' block gives them.
// Closes a piece-by-piece extraction in progress. *entry is written only on
// success. Returns:
//   ARC_OK
//   ARC_BAD_ARGUMENT   index below -1 or not below the count (the end of the
//                      entries shows as ARC_BAD_ARGUMENT at index = count);
//                      a null entry
//   ARC_ENTRY_CORRUPT  the central record cannot be read (bad signature, short
//                      read), the local header disagrees with it, the method
//                      is neither 0 nor 8, or the stored name is 260 bytes or
//                      longer or holds a NUL byte (refused rather than cut)
//   ARC_READ_FAILED    the local extra field cannot be positioned or read whole
ArchiveResult archiveGetEntry(ArchiveHandle* handle, std::int32_t index, ArchiveEntry* entry);

// Extracts entry `index`.
//   KIND_FILE_NAME: target is the output path. A directory entry creates its
//     name's directories under the root directory (nothing for a name that
//     begins with '/' or '\', has ':' second, or contains "../" or "..\")
//     and gives ARC_OK whatever the creation reports. A file entry first
//     creates the directories of the target's directory part under the root
//     directory (with the same refusals), then creates the file anew with the
//     entry's attributes, writes the data in 16,384-byte pieces, stamps the
//     entry's nonzero times when the output is a disk file, and closes it.
//   KIND_HANDLE: *target is a writable handle; the data go to its current
//     position; it stays open. A disk file gets the times as above; a pipe or
//     console none. A directory entry writes nothing.
//   KIND_MEMORY: target is a buffer of `length` bytes. Each call places the
//     next piece: ARC_MORE_DATA when bytes were placed (min(length, what
//     remains of the uncompressed size)), ARC_OK at the call that finds the
//     entry finished, so an entry that fits exactly takes a second call.
//     Another index, an entry request or an extraction of another kind
//     in between restarts the entry at its first byte.
// Returns:
//   ARC_OK
//   ARC_BAD_ARGUMENT     another kind, index negative or not below the count,
//                        a null target, a length of 0 for KIND_MEMORY
//   ARC_ENTRY_CORRUPT, ARC_READ_FAILED   as archiveGetEntry (handle and name)
//   ARC_FILE_OPEN_FAILED the output file cannot be created (a target of 260
//                        bytes or more, a missing directory, access denied, an
//                        existing read-only file); nothing written
//   ARC_STREAM_FAILED    (handle and name) the data cannot be read or
//                        inflated, end before the uncompressed size, fail the
//                        CRC-32 check, or cannot be written, or no memory for
//                        the stream; what was written stays, without times
//   ARC_MORE_DATA        (memory) see above
//   ARC_INFLATE_FAILED   (memory) the local header disagrees with the central
//                        record, or the data fail as for ARC_STREAM_FAILED;
//                        the entry is closed (the next call starts it again)
ArchiveResult archiveExtractEntry(ArchiveHandle* handle, std::int32_t index, void* target,
                                  std::uint32_t length, std::int32_t kind);

// Closes the archive: the entry in progress, the source and its handle, and
// frees the handle, which must not be used again. Returns ARC_OK (or the
// argument codes above, freeing nothing).
ArchiveResult archiveClose(ArchiveHandle* handle);

}  // namespace unzip
