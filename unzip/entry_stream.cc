// The entry stream: fills a 16,384-byte input buffer from the entry's data
// and copies (method 0) or raw-inflates (method 8, window bits -15, partial
// flush) into the caller's buffer. Its memory comes from the port, so a test
// port can refuse it.
#include "unzip/entry_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "unzip/local_header.h"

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
  stream->~EntryStream();
  port::current().release(stream);
}

// Refills the input buffer when it is empty and compressed bytes are left.
CursorStatus refill(EntryStream& stream) {
  if (stream.inputAvailable != 0 || stream.compressedLeft == 0) return CUR_OK;
  const std::uint32_t chunk = std::min(kStreamInputSize, stream.compressedLeft);
  const std::uint64_t at = std::uint64_t{stream.nextCompressed} + stream.archiveStart;
  if (sourceReadAt(*stream.source, at, stream.input, chunk) != CUR_OK) return CUR_IO_ERROR;
  stream.nextCompressed += chunk;
  stream.compressedLeft -= chunk;
  stream.inputNext = stream.input;
  stream.inputAvailable = chunk;
  return CUR_OK;
}

}  // namespace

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
  if (stream->input == nullptr) {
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
  if (record.method == 8) {
    stream->inflater.zalloc = portAlloc;
    stream->inflater.zfree = portFree;
    stream->inflater.opaque = nullptr;
    if (inflateInit2(&stream->inflater, -MAX_WBITS) != Z_OK) {
      freeStream(stream);
      return CUR_OUT_OF_MEMORY;
    }
    stream->inflateReady = true;
  }
  cursor.stream = stream;
  return CUR_OK;
}

std::int32_t streamRead(DirectoryCursor& cursor, void* buffer, std::uint32_t size) {
  EntryStream* stream = cursor.stream;
  if (stream == nullptr) return CUR_BAD_PARAMETER;
  if (size == 0) return 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  std::uint32_t room = std::min({size, stream->uncompressedLeft,
                                 static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())});
  std::uint32_t produced = 0;
  while (room > 0) {
    if (refill(*stream) != CUR_OK) return CUR_IO_ERROR;
    std::uint32_t got = 0;
    int status = Z_OK;
    if (stream->method == 0) {
      if (stream->inputAvailable == 0) return CUR_BAD_ARCHIVE;  // stored bytes ran out
      got = std::min(room, stream->inputAvailable);
      std::memcpy(out + produced, stream->inputNext, got);
      stream->inputNext += got;
      stream->inputAvailable -= got;
    } else {
      if (stream->ended) return CUR_BAD_ARCHIVE;  // the deflate stream ended early
      z_stream& z = stream->inflater;
      z.next_in = const_cast<Bytef*>(stream->inputNext);
      z.avail_in = stream->inputAvailable;
      z.next_out = out + produced;
      z.avail_out = room;
      status = inflate(&z, Z_SYNC_FLUSH);
      got = room - z.avail_out;
      stream->inputNext = z.next_in;
      stream->inputAvailable = z.avail_in;
    }
    stream->crc = static_cast<std::uint32_t>(crc32(stream->crc, out + produced, got));
    stream->uncompressedLeft -= got;
    room -= got;
    produced += got;
    if (status == Z_STREAM_END) {
      stream->ended = true;
      if (stream->uncompressedLeft != 0) return CUR_BAD_ARCHIVE;
      break;
    }
    if (status == Z_NEED_DICT) return Z_DATA_ERROR;
    if (status != Z_OK) return status;
  }
  return static_cast<std::int32_t>(produced);
}

CursorStatus streamClose(DirectoryCursor& cursor) {
  EntryStream* stream = cursor.stream;
  if (stream == nullptr) return CUR_OK;
  const bool mismatch = stream->uncompressedLeft == 0 && stream->crc != stream->expectedCrc;
  freeStream(stream);
  cursor.stream = nullptr;
  return mismatch ? CUR_CRC_MISMATCH : CUR_OK;
}

}  // namespace unzip
