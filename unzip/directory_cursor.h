// The directory cursor: the end record's figures, the current central
// record, and the entry stream of the current entry. It owns its source.
//
// Sections: records; opening and closing; walking the directory.
#pragma once

#include <cstdint>

#include "port/port.h"
#include "unzip/byte_source.h"
#include "unzip/cursor_status.h"
#include "unzip/whole_inflate.h"

namespace unzip {

struct EntryStream;  // unzip/entry_stream.h

// ---- Records ---------------------------------------------------------------------

// A central directory record's fixed fields, as stored.
struct CentralRecord {
  std::uint32_t versionMadeBy;
  std::uint32_t versionNeeded;
  std::uint32_t flags;               // general-purpose bit flags
  std::uint32_t method;
  std::uint32_t dosDateTime;         // time in the low 16 bits, date in the high 16
  std::uint32_t crc;
  std::uint32_t compressedSize;
  std::uint32_t uncompressedSize;
  std::uint32_t nameLength;          // as stored, also when longer than the name field
  std::uint32_t extraLength;
  std::uint32_t commentLength;
  std::uint32_t diskNumberStart;
  std::uint32_t internalAttributes;
  std::uint32_t externalAttributes;
};

struct DirectoryCursor {
  ByteSource source;                  // owned
  std::uint32_t entryCount = 0;       // from the end record's 16-bit total
  std::uint32_t commentLength = 0;    // archive comment length (never read)
  std::uint32_t archiveStart = 0;     // bytes of the source before the archive
  std::uint32_t currentNumber = 0;    // 0-based number of the current entry
  std::uint32_t currentPosition = 0;  // of the current central record, from the archive start
  bool currentValid = false;          // the current record was read without error
  std::uint32_t endRecordPosition = 0;
  std::uint32_t directorySize = 0;
  std::uint32_t directoryOffset = 0;
  CentralRecord current{};            // the current central record
  char currentName[port::kMaxPath] = {};  // its name, NUL-terminated (cut at 259 bytes)
  std::uint32_t localHeaderOffset = 0;      // of the current entry, from the archive start
  EntryStream* stream = nullptr;      // owned; the entry being read
  WholeInflateBuffers wholeInflate;   // reused by the entry streams
};

// ---- Opening and closing -------------------------------------------------------

// Finds and reads the end record and goes to the first entry (whose outcome
// only sets currentValid). Takes the source over: on failure it is closed and
// *cursor stays null. Returns CUR_OK; CUR_BAD_ARCHIVE when no end record was
// found, it names a disk other than 0, its two entry counts differ, or the
// directory does not end before it; CUR_IO_ERROR when the source cannot be
// read there; CUR_OUT_OF_MEMORY when the cursor cannot be had.
CursorStatus cursorOpen(ByteSource& source, DirectoryCursor** cursor);

// Closes an open entry stream and the source, and frees the cursor.
void cursorClose(DirectoryCursor* cursor);

// ---- Walking ---------------------------------------------------------------------

// Reads the first central record: the status of that read.
CursorStatus cursorFirst(DirectoryCursor& cursor);

// Goes to the next central record: CUR_END_OF_LIST after the last entry or
// when the current record is not valid; otherwise the status of the read.
CursorStatus cursorNext(DirectoryCursor& cursor);

// Goes to entry `index`, from the first record when it lies behind. CUR_OK
// only when it gets there with a valid record; otherwise a nonzero status.
CursorStatus cursorMoveTo(DirectoryCursor& cursor, std::uint32_t index);

}  // namespace unzip
