// Inflating ahead: zlib writes into the stream's buffer in calls as long as
// an input piece allows, and the caller's pieces are cut from that buffer.
//
// A straight inflate into each piece reads the next input piece at the top
// of its loop, either at the start of a call (the piece before was used up
// at or before the call's first position) or within a call, when zlib stops
// short of the piece's end for want of input. It also sees an error or the
// stream's end as soon as zlib does, which may be while looking past a full
// piece for the next code. Here reads are made at exactly those points, and
// what zlib meets is held with its position: it shows with the first piece
// that reaches past that position. A piece that ends there gets it too when
// zlib, looking past that full piece, finds it as well: it did without
// another input piece (one that needs the next input piece is found only
// after the read the next call makes), and it is not a distance reaching
// back too far, which zlib tests only when it has room to copy.
#include "unzip/inflate_ahead.h"

#include <algorithm>
#include <cstring>

#include "unzip/crc32.h"
#include "unzip/entry_stream.h"

namespace unzip {
namespace {

// Reads the next input piece and offers all of it but its last byte.
CursorStatus readInput(EntryStream& stream) {
  if (streamReadInput(stream) != CUR_OK) return CUR_IO_ERROR;
  InflateAhead& ahead = stream.ahead;
  ahead.lastByteHeld = stream.inputAvailable != 0;
  ahead.stuck = false;
  return CUR_OK;
}

// zlib tests a distance for reaching back before the data only when it has
// room to copy the match: looking past a full piece it stops before that.
constexpr const char* kTooFarBack = "invalid distance too far back";

void hold(InflateAhead& ahead, int result, const z_stream& z) {
  ahead.held = result;
  ahead.heldAt = ahead.filled;
  ahead.heldAtPieceEnd = z.msg == nullptr || std::strcmp(z.msg, kTooFarBack) != 0;
}

// One inflate call into the next `room` bytes of the buffer (0: zlib only
// looks on past a full buffer). False when it met an error or the stream's
// end, which is then held (an end at the entry's size is no error).
bool inflateStep(EntryStream& stream, std::uint32_t room) {
  InflateAhead& ahead = stream.ahead;
  z_stream& z = stream.inflater;
  const std::uint32_t offered = stream.inputAvailable - (ahead.lastByteHeld ? 1 : 0);
  std::uint8_t* out = ahead.buffer + (ahead.filled - ahead.bufferStart);
  z.next_in = const_cast<Bytef*>(stream.inputNext);
  z.avail_in = offered;
  z.next_out = out;
  z.avail_out = room;
  const int status = inflate(&z, Z_SYNC_FLUSH);
  const std::uint32_t got = room - z.avail_out;
  const std::uint32_t taken = offered - z.avail_in;
  stream.inputNext += taken;
  stream.inputAvailable -= taken;
  if (got != 0) {
    stream.crc = entryCrc(stream.crc, out, got);
    ahead.filled += got;
  }
  if (status == Z_OK || status == Z_BUF_ERROR) return true;  // Z_BUF_ERROR: no progress
  if (status == Z_STREAM_END) {
    stream.ended = true;
    if (ahead.filled != ahead.size) hold(ahead, CUR_BAD_ARCHIVE, z);
  } else {
    hold(ahead, status == Z_NEED_DICT ? Z_DATA_ERROR : status, z);
  }
  return false;
}

// Inflates into the buffer's free part until it is full or the entry's size
// is reached, zlib needs an input piece not yet read, or it meets an error
// or the stream's end.
void fill(EntryStream& stream) {
  InflateAhead& ahead = stream.ahead;
  const z_stream& z = stream.inflater;
  for (;;) {
    const std::uint32_t room =
        std::min(ahead.capacity - (ahead.filled - ahead.bufferStart), ahead.size - ahead.filled);
    if (!inflateStep(stream, room)) return;
    if (z.avail_in != 0) return;  // the buffer is full; the input lasts beyond it
    if (!ahead.lastByteHeld) {
      ahead.stuck = z.avail_out != 0;  // a full buffer may still be followed by more
      return;
    }
    ahead.lastByteHeld = false;  // zlib has taken the rest: offer the last byte
    if (z.avail_out != 0) {
      ahead.drainedAt = ahead.filled;  // zlib waits for it
      continue;
    }
    // At a full buffer zlib may be looking for the next code: the byte goes
    // back unless it takes it there.
    if (!inflateStep(stream, 0)) return;
    if (stream.inputAvailable != 0) {
      ahead.lastByteHeld = true;
    } else {
      ahead.drainedAt = ahead.filled;
    }
    return;
  }
}

// Copies the buffered bytes from `from` up to `to` into the caller's piece
// that starts at `start`.
void place(const InflateAhead& ahead, std::uint8_t* out, std::uint32_t start, std::uint32_t from,
           std::uint32_t to) {
  std::memcpy(out + (from - start), ahead.buffer + (from - ahead.bufferStart), to - from);
}

// Frees at least half the buffer for the next fill: the bytes from `*placed`
// on move to its front, or, when they would take more than half of it,
// into the caller's piece.
void makeRoom(InflateAhead& ahead, std::uint8_t* out, std::uint32_t start,
              std::uint32_t* placed) {
  if (ahead.capacity - (ahead.filled - ahead.bufferStart) >= ahead.capacity / 2) return;
  if (ahead.filled - *placed > ahead.capacity / 2) {
    place(ahead, out, start, *placed, ahead.filled);
    *placed = ahead.filled;
  }
  std::memmove(ahead.buffer, ahead.buffer + (*placed - ahead.bufferStart), ahead.filled - *placed);
  ahead.bufferStart = *placed;
}

}  // namespace

std::int32_t inflateAheadRead(EntryStream& stream, std::uint8_t* out, std::uint32_t room,
                              const std::uint8_t** data) {
  InflateAhead& ahead = stream.ahead;
  const std::uint32_t start = ahead.handedOut;
  const std::uint32_t end = start + room;
  *data = out;
  if (stream.inputAvailable == 0 && stream.compressedLeft != 0 && ahead.drainedAt <= start) {
    if (readInput(stream) != CUR_OK) return CUR_IO_ERROR;
  }
  if (ahead.heldShown) return ahead.held;
  std::uint32_t placed = start;  // the piece's bytes before this are in `out`
  // Ends the call with `result`, the piece's good bytes up to `to` given.
  auto finish = [&](std::uint32_t to, std::int32_t result) {
    if (placed == start && to == end && result > 0) {
      *data = ahead.buffer + (start - ahead.bufferStart);
    } else {
      place(ahead, out, start, placed, to);
    }
    ahead.handedOut = to;
    return result;
  };
  for (;;) {
    if (ahead.held != 0 &&
        (ahead.heldAt < end || (ahead.heldAt == end && ahead.heldAtPieceEnd))) {
      ahead.heldShown = true;
      return finish(ahead.heldAt, ahead.held);
    }
    if (ahead.filled >= end) return finish(end, static_cast<std::int32_t>(room));
    if (ahead.stuck) {
      // The deflate data are cut short, or the next input piece is due.
      if (stream.compressedLeft == 0) return finish(ahead.filled, Z_BUF_ERROR);
      if (readInput(stream) != CUR_OK) return finish(ahead.filled, CUR_IO_ERROR);
    }
    makeRoom(ahead, out, start, &placed);
    fill(stream);
  }
}

}  // namespace unzip
