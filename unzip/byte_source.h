// The byte source under the directory cursor: a file handle (duplicated or
// opened by the reader) or a memory block the caller keeps.
#pragma once

#include <cstdint>

#include "port/port.h"
#include "unzip/cursor_status.h"

namespace unzip {

struct ByteSource {
  bool isHandle = false;                        // handle and file-name kinds
  bool canSeek = false;                         // a disk file, or memory
  port::FileHandle handle = port::kInvalidHandle;  // owned; closed with the source
  bool error = false;                           // a read of the handle failed
  std::uint32_t origin = 0;                     // added to positions from the start
  const std::uint8_t* block = nullptr;          // memory kind; referenced, not copied
  std::uint32_t blockLength = 0;
  std::uint32_t blockPosition = 0;
  // Set for a handle the reader opened itself, whose file position nothing
  // else moves: the source then remembers that position (handlePosition,
  // -1 when unknown) and skips the platform call for a move to where the
  // handle already is, as when the pieces of an entry follow each other.
  bool positionIsPrivate = false;
  std::int64_t handlePosition = -1;
};

// Moves to `distance` from the start (plus the origin), the current position
// or the end. `*newPosition`, when given, gets the position reached (from
// the real start). False when the move fails or the position would be
// negative or beyond kMaxPosition. A move from the start to the remembered
// position of a private handle makes no platform call.
bool sourceSeek(ByteSource& source, std::int64_t distance, port::SeekOrigin origin,
                std::uint32_t* newPosition = nullptr);

// Reads up to `size` bytes: one platform read for a handle (none for 0
// bytes; a failure sets `error` and gives 0), a copy from the block that never passes its end.
// Returns the number of bytes read.
std::uint32_t sourceRead(ByteSource& source, void* buffer, std::uint32_t size);

// Positions at `position` from the start and reads exactly `size` bytes:
// CUR_OK, or CUR_IO_ERROR when either step fails or fewer bytes came.
CursorStatus sourceReadAt(ByteSource& source, std::uint64_t position, void* buffer,
                          std::uint32_t size);

// Closes the handle of a handle source; the block of a memory source is
// the caller's.
void sourceClose(ByteSource& source);

}  // namespace unzip
