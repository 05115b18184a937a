// Whole-entry inflate: reading an entry's pieces ahead, one libdeflate call,
// and handing the pieces read to zlib's stream when the entry is not taken
// whole.
#include "unzip/whole_inflate.h"

#include <libdeflate.h>

#include <cstdlib>

#include "unzip/crc32.h"
#include "unzip/deflate_rules.h"
#include "unzip/entry_stream.h"

namespace unzip {
namespace {

// Makes `*buffer` hold at least `size` bytes; false when it cannot.
bool reserve(std::uint8_t** buffer, std::uint32_t* capacity, std::uint32_t size) {
  if (*capacity >= size) return true;
  // The old contents are not needed, so free and malloc avoid the copy realloc might make. On
  // failure the pointer is null and the capacity 0, so a later call can try again.
  std::free(*buffer);
  *buffer = static_cast<std::uint8_t*>(std::malloc(size));
  *capacity = *buffer != nullptr ? size : 0;
  return *buffer != nullptr;
}

bool prepare(WholeInflateBuffers& buffers, std::uint32_t compressed, std::uint32_t size) {
  if (buffers.decompressor == nullptr) buffers.decompressor = libdeflate_alloc_decompressor();
  return buffers.decompressor != nullptr &&
         reserve(&buffers.input, &buffers.inputCapacity, compressed) &&
         reserve(&buffers.output, &buffers.outputCapacity, size);
}

// Reads the entry's input pieces, in order and each as the stream would,
// into the buffers' input. False at the first piece that cannot be read.
bool readPieces(EntryStream& stream, WholeInflateBuffers& buffers) {
  WholeInflateState& whole = stream.whole;
  std::uint32_t at = 0;
  // 40,000 bytes are read as 16,384, 16,384 and 7,232. The stream's own position and count stay
  // unchanged, because a fallback to zlib starts from them.
  for (std::uint32_t left = stream.compressedLeft; left != 0;) {
    const std::uint32_t piece = left < kStreamInputSize ? left : kStreamInputSize;
    const std::uint64_t position =
        std::uint64_t{stream.nextCompressed} + at + stream.archiveStart;
    if (sourceReadAt(*stream.source, position, buffers.input + at, piece) != CUR_OK) {
      // The failed piece is not counted in piecesRead; wholeInflateNextPiece reports the failure
      // once the pieces before it are used up.
      whole.readFailed = true;
      return false;
    }
    at += piece;
    left -= piece;
    whole.piecesRead += 1;
  }
  return true;
}

}  // namespace

WholeInflateBuffers::~WholeInflateBuffers() {
  if (decompressor != nullptr) libdeflate_free_decompressor(decompressor);
  std::free(input);
  std::free(output);
}

bool wholeInflateMatches(libdeflate_decompressor* decompressor, const std::uint8_t* input,
                         std::uint32_t compressed, std::uint8_t* output, std::uint32_t size,
                         std::uint32_t crc) {
  std::size_t produced = 0;
  const libdeflate_result result =
      libdeflate_deflate_decompress(decompressor, input, compressed, output, size, &produced);
  // Given a place for the produced count, libdeflate reports success even for short output, so the
  // size needs its own test. It also comes before the CRC-32, which reads all `size` bytes.
  return result == LIBDEFLATE_SUCCESS && produced == size && entryCrc(0, output, size) == crc;
}

bool wholeInflateVerified(libdeflate_decompressor* decompressor, const std::uint8_t* input,
                          std::uint32_t compressed, std::uint8_t* output, std::uint32_t size,
                          std::uint32_t crc) {
  // The rules are checked second, so data that fails to inflate or match skips that pass.
  return wholeInflateMatches(decompressor, input, compressed, output, size, crc) &&
         deflateWithinZlibRules(input, compressed);
}

bool wholeInflateStart(EntryStream& stream, WholeInflateBuffers& buffers) {
  WholeInflateState& whole = stream.whole;
  whole.tried = true;
  const std::uint32_t compressed = stream.compressedLeft;
  const std::uint32_t size = stream.uncompressedLeft;
  // A limit of 0 refuses every entry, as both sizes are nonzero by then. These refusals come
  // before any read, so no piece is held.
  if (compressed == 0 || size == 0 || compressed > buffers.limit || size > buffers.limit ||
      stream.ahead.handedOut != 0 || !prepare(buffers, compressed, size)) {
    return false;
  }
  if (!readPieces(stream, buffers)) return false;
  if (!wholeInflateVerified(buffers.decompressor, buffers.input, compressed, buffers.output, size,
                            stream.expectedCrc)) {
    return false;
  }
  // Every piece is used: the stream's own input is no longer read.
  stream.nextCompressed += compressed;
  // Nothing compressed is left to fetch, and the CRC-32 just verified stands as the stream's
  // running value.
  stream.compressedLeft = 0;
  stream.crc = stream.expectedCrc;
  whole.active = true;
  return true;
}

int wholeInflateNextPiece(EntryStream& stream) {
  WholeInflateState& whole = stream.whole;
  if (whole.piecesGiven < whole.piecesRead) {
    // This repeats the split readPieces made, so sizes agree: the third piece of 40,000 bytes
    // starts at 32,768 and has 7,232. Advancing the position here lets a later source read
    // continue right after the held pieces.
    const std::uint32_t piece =
        stream.compressedLeft < kStreamInputSize ? stream.compressedLeft : kStreamInputSize;
    // The stream points into the shared buffer without a copy, so that buffer must not be refilled
    // or regrown while zlib still reads from it.
    stream.inputNext = stream.wholeBuffers->input + whole.piecesGiven * kStreamInputSize;
    whole.piecesGiven += 1;
    stream.nextCompressed += piece;
    stream.compressedLeft -= piece;
    stream.inputAvailable = piece;
    return 1;
  }
  if (whole.readFailed) {
    // Cleared so that the next call returns 0 and the stream turns to the source.
    whole.readFailed = false;
    return -1;
  }
  return 0;
}

}  // namespace unzip
