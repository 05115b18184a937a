// Deflated entry data inflated ahead into a buffer of the entry stream's
// own and handed out in the pieces the caller asks for. Every call gives the
// bytes and the result that inflating straight into the caller's piece
// would give: input pieces are read at the same calls (the call whose piece
// zlib cannot fill without the next one, or the call after zlib took the
// last byte of the one before), and an error or early end met ahead is held
// back until the call whose piece it falls in.
#pragma once

#include <cstdint>

namespace unzip {

struct EntryStream;  // unzip/entry_stream.h

// zlib's inflate copies the output of every call into its 32 KiB window and
// decodes the last bytes before the end of the output on its slow path;
// 256 KiB of output per call leaves both small and stays in the cache.
inline constexpr std::uint32_t kInflateAheadSize = 256 * 1024;

// Positions are offsets into the entry's uncompressed data.
struct InflateAhead {
  std::uint8_t* buffer = nullptr;   // from the port: the smaller of kInflateAheadSize and the size
  std::uint32_t capacity = 0;
  std::uint32_t size = 0;           // the central record's uncompressed size
  std::uint32_t bufferStart = 0;    // position of buffer[0]
  std::uint32_t filled = 0;         // where the inflated bytes end
  std::uint32_t handedOut = 0;      // where the next piece starts
  // The input piece's last byte is offered to zlib only once zlib needs it,
  // so that the position where the piece ran out is known (drainedAt).
  bool lastByteHeld = false;
  std::uint32_t drainedAt = 0;
  bool stuck = false;               // zlib needs the next input piece to go on
  int held = 0;                     // 0, or the result held back for the piece it falls in
  std::uint32_t heldAt = 0;         // the bytes before it are good
  bool heldAtPieceEnd = false;      // it also shows with a piece that ends at heldAt
  bool heldShown = false;           // given once: every later call gives it again
};

// Places the next `room` bytes (at least 1, at most what is left of the
// size) in `out`, or hands out where they lie: *data points into the
// stream's buffer (valid until the next call) or at `out`. Returns `room`,
// or a negative result as streamRead describes, with the good bytes of the
// failed piece placed in `out`.
std::int32_t inflateAheadRead(EntryStream& stream, std::uint8_t* out, std::uint32_t room,
                              const std::uint8_t** data);

}  // namespace unzip
