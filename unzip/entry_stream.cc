// The entry stream: fills a 16,384-byte input buffer from the entry's data
// and copies it (method 0) or raw-inflates it (method 8, window bits -15,
// partial flush) ahead into a buffer of its own (unzip/inflate_ahead.h);
// a deflated entry of bounded size is inflated whole when that gives the
// same (unzip/whole_inflate.h).
// Its memory comes from the port, so a test port can refuse it.
#include "unzip/entry_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "unzip/crc32.h"
#include "unzip/local_header.h"
#include "unzip/zip_layout.h"

namespace unzip {
namespace {

voidpf portAlloc(voidpf, uInt items, uInt size) {
  const std::size_t bytes = std::size_t{items} * size;
  return port::current().allocate(bytes);
}

void portFree(voidpf, voidpf block) { port::current().release(block); }

void freeStream(EntryStream* stream) {
  if (stream->inflateReady) inflateEnd(&stream->inflater);
  if (stream->input != nullptr) port::current().release(stream->input);
  if (stream->ahead.buffer != nullptr) port::current().release(stream->ahead.buffer);
  stream->~EntryStream();
  port::current().release(stream);
}

// Method 8: the inflate buffer and zlib's state and window. zlib would take
// its window at its first output; an empty dictionary makes it take it now,
// so that every allocation of the stream is made, and may fail, at opening.
bool prepareInflate(EntryStream& stream, std::uint32_t size) {
  InflateAhead& ahead = stream.ahead;
  ahead.size = size;
  if (size != 0) {
    ahead.capacity = std::min(kInflateAheadSize, size);
    ahead.buffer = static_cast<std::uint8_t*>(port::current().allocate(ahead.capacity));
    if (ahead.buffer == nullptr) return false;
  }
  stream.inflater.zalloc = portAlloc;
  stream.inflater.zfree = portFree;
  stream.inflater.opaque = nullptr;
  if (inflateInit2(&stream.inflater, -MAX_WBITS) != Z_OK) return false;
  stream.inflateReady = true;
  return size == 0 || inflateSetDictionary(&stream.inflater, stream.input, 0) == Z_OK;
}

// Method 0: copies from the input buffer, refilled as it empties.
std::int32_t readStored(EntryStream& stream, std::uint8_t* out, std::uint32_t room) {
  std::uint32_t produced = 0;
  while (room > 0) {
    if (streamReadInput(stream) != CUR_OK) return CUR_IO_ERROR;
    if (stream.inputAvailable == 0) return CUR_BAD_ARCHIVE;  // stored bytes ran out
    const std::uint32_t got = std::min(room, stream.inputAvailable);
    std::memcpy(out + produced, stream.inputNext, got);
    stream.inputNext += got;
    stream.inputAvailable -= got;
    stream.crc = entryCrc(stream.crc, out + produced, got);
    stream.uncompressedLeft -= got;
    room -= got;
    produced += got;
  }
  return static_cast<std::int32_t>(produced);
}

}  // namespace

CursorStatus streamReadInput(EntryStream& stream) {
  if (stream.inputAvailable != 0 || stream.compressedLeft == 0) return CUR_OK;
  const int readAhead = wholeInflateNextPiece(stream);
  if (readAhead != 0) return readAhead > 0 ? CUR_OK : CUR_IO_ERROR;
  const std::uint32_t chunk = std::min(kStreamInputSize, stream.compressedLeft);
  const std::uint64_t at = std::uint64_t{stream.nextCompressed} + stream.archiveStart;
  if (sourceReadAt(*stream.source, at, stream.input, chunk) != CUR_OK) return CUR_IO_ERROR;
  stream.nextCompressed += chunk;
  stream.compressedLeft -= chunk;
  stream.inputNext = stream.input;
  stream.inputAvailable = chunk;
  return CUR_OK;
}

CursorStatus streamOpen(DirectoryCursor& cursor) {
  if (!cursor.currentValid) return CUR_BAD_PARAMETER;
  streamClose(cursor);
  LocalHeaderInfo local{};
  if (cursorTestLocalHeader(cursor, &local) != CUR_OK) return CUR_BAD_ARCHIVE;
  const CentralRecord& record = cursor.current;
  if (std::uint64_t{local.dataStart} + record.compressedSize + cursor.archiveStart >
      std::uint64_t{kMaxPosition} + 1) {
    return CUR_BAD_ARCHIVE;  // the data would pass 2 GiB - 1
  }

  void* memory = port::current().allocate(sizeof(EntryStream));
  if (memory == nullptr) return CUR_OUT_OF_MEMORY;
  auto* stream = new (memory) EntryStream;
  stream->input = static_cast<std::uint8_t*>(port::current().allocate(kStreamInputSize));
  const bool deflated = record.method == zip::kMethodDeflated;
  if (stream->input == nullptr ||
      (deflated && !prepareInflate(*stream, record.uncompressedSize))) {
    freeStream(stream);
    return CUR_OUT_OF_MEMORY;
  }
  stream->expectedCrc = record.crc;
  stream->compressedLeft = record.compressedSize;
  stream->uncompressedLeft = record.uncompressedSize;
  stream->crc = 0;
  stream->nextCompressed = local.dataStart;
  stream->source = &cursor.source;
  stream->method = record.method;
  stream->archiveStart = cursor.archiveStart;
  stream->wholeBuffers = &cursor.wholeInflate;
  cursor.stream = stream;
  return CUR_OK;
}

std::int32_t streamReadPiece(DirectoryCursor& cursor, void* buffer, std::uint32_t size,
                             const std::uint8_t** data) {
  EntryStream* stream = cursor.stream;
  auto* out = static_cast<std::uint8_t*>(buffer);
  *data = out;
  if (stream == nullptr) return CUR_BAD_PARAMETER;
  const std::uint32_t room = std::min({size, stream->uncompressedLeft,
                                       static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())});
  if (room == 0) return 0;
  if (stream->method == zip::kMethodStored) return readStored(*stream, out, room);
  InflateAhead& ahead = stream->ahead;
  if (!stream->whole.tried) wholeInflateStart(*stream, *stream->wholeBuffers);
  if (stream->whole.active) {
    *data = stream->wholeBuffers->output + ahead.handedOut;
    ahead.handedOut += room;
    stream->uncompressedLeft = ahead.size - ahead.handedOut;
    return static_cast<std::int32_t>(room);
  }
  const std::int32_t got = inflateAheadRead(*stream, out, room, data);
  stream->uncompressedLeft = stream->ahead.size - stream->ahead.handedOut;
  return got;
}

std::int32_t streamRead(DirectoryCursor& cursor, void* buffer, std::uint32_t size) {
  const std::uint8_t* data = nullptr;
  const std::int32_t got = streamReadPiece(cursor, buffer, size, &data);
  if (got > 0 && data != buffer) std::memcpy(buffer, data, static_cast<std::size_t>(got));
  return got;
}

CursorStatus streamCheckCrc(const DirectoryCursor& cursor) {
  const EntryStream* stream = cursor.stream;
  if (stream == nullptr || stream->uncompressedLeft != 0) return CUR_OK;
  return stream->crc == stream->expectedCrc ? CUR_OK : CUR_CRC_MISMATCH;
}

void streamClose(DirectoryCursor& cursor) {
  if (cursor.stream == nullptr) return;
  freeStream(cursor.stream);
  cursor.stream = nullptr;
}

}  // namespace unzip
