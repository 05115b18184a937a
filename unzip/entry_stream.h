// The entry stream: the current entry's data, stored or raw-deflated,
// delivered in pieces with a running CRC-32.
#pragma once

#include <zlib.h>

#include <cstdint>

#include "unzip/directory_cursor.h"
#include "unzip/inflate_ahead.h"
#include "unzip/whole_inflate.h"

namespace unzip {

inline constexpr std::uint32_t kStreamInputSize = 16384;

struct EntryStream {
  std::uint8_t* input = nullptr;         // kStreamInputSize bytes, from the port
  z_stream inflater{};                   // raw inflate state (method 8)
  std::uint32_t nextCompressed = 0;      // from the archive start
  bool inflateReady = false;             // inflateInit2 succeeded
  std::uint32_t crc = 0;                 // of the bytes produced so far
  std::uint32_t expectedCrc = 0;         // the central record's
  std::uint32_t compressedLeft = 0;      // not yet read into the input buffer
  std::uint32_t uncompressedLeft = 0;    // not yet delivered
  ByteSource* source = nullptr;          // the cursor's
  std::uint32_t method = 0;
  std::uint32_t archiveStart = 0;
  const std::uint8_t* inputNext = nullptr;  // unread part of the input buffer
  std::uint32_t inputAvailable = 0;
  bool ended = false;                    // the deflate stream reached its end
  InflateAhead ahead;                    // method 8: the inflated bytes not yet delivered
  WholeInflateBuffers* wholeBuffers = nullptr;  // the cursor's
  WholeInflateState whole;               // method 8: the entry inflated whole, or the pieces read ahead
};

// Opens a stream for the current entry, closing one still open: CUR_OK,
// CUR_BAD_PARAMETER without a valid current record, CUR_BAD_ARCHIVE when the
// local header test fails, CUR_OUT_OF_MEMORY when the stream, its input
// buffer, its inflate buffer or the inflate state and window cannot be
// allocated (all of them are taken here).
CursorStatus streamOpen(DirectoryCursor& cursor);

// Places up to `size` bytes of the entry in `buffer`, never more than what
// remains of the central record's uncompressed size. Returns the bytes
// placed, 0 once the entry is complete, or a negative value:
// CUR_BAD_PARAMETER without an open stream; CUR_IO_ERROR when the data cannot
// be read; CUR_BAD_ARCHIVE when the data end before the uncompressed size
// (stored bytes exhausted, deflate stream finished early); a zlib code for
// bad or truncated deflate data. Each call returns what inflating straight
// into `buffer` would: a failing call has placed the good bytes before the
// point of failure.
std::int32_t streamRead(DirectoryCursor& cursor, void* buffer, std::uint32_t size);

// As streamRead, but the bytes may be handed out where the stream holds
// them: *data points either into the stream's own buffer (valid until the
// next call on the stream) or at `buffer`, where they were placed.
std::int32_t streamReadPiece(DirectoryCursor& cursor, void* buffer, std::uint32_t size,
                             const std::uint8_t** data);

// The CRC-32 check of the open stream's entry: CUR_CRC_MISMATCH when the
// whole entry has been produced and its CRC-32 differs from the central
// record's; CUR_OK when it agrees, and also when there is no verdict yet (no
// open stream, or an entry not produced to its end).
CursorStatus streamCheckCrc(const DirectoryCursor& cursor);

// Frees the open stream (nothing happens without one). Its CRC-32 is not
// looked at: a caller that needs the verdict asks streamCheckCrc first.
void streamClose(DirectoryCursor& cursor);

// Reads the next input piece (the smaller of kStreamInputSize and the
// compressed bytes left) when the input buffer is empty, taking it from the
// pieces read ahead for a whole-entry inflate while there are any: CUR_OK, or
// CUR_IO_ERROR when it cannot be read.
CursorStatus streamReadInput(EntryStream& stream);

}  // namespace unzip
