// Whole-entry inflate: a deflated entry of bounded size is read, in its
// 16,384-byte input pieces, at the first read of its stream and inflated in
// one libdeflate call, then handed out in the caller's pieces. zlib's stream
// (unzip/inflate_ahead.h) stays the exact behaviour: the whole-entry result
// is used only when every piece was read, libdeflate gave exactly the
// declared size with the central record's CRC-32, and the stream keeps
// zlib's rules where libdeflate's are laxer (unzip/deflate_rules.h), that
// is, for data zlib's raw inflate also delivers whole without error.
// Anything else (a failed read, damaged or cut data, a size or CRC-32 that
// does not match, a stream zlib refuses) goes through zlib as before, fed
// first from the pieces already read, so every call gives the result, the
// bytes and the failure point it gave without this, and no read is made
// twice.
#pragma once

#include <cstdint>

struct libdeflate_decompressor;

namespace unzip {

struct EntryStream;  // unzip/entry_stream.h

// The largest compressed and uncompressed size taken whole; larger entries
// go through zlib's stream with its fixed buffers. Two buffers of this size
// at most are held per open archive.
inline constexpr std::uint32_t kWholeInflateLimit = 16 * 1024 * 1024;

// The buffers, kept by the directory cursor from entry to entry. They come
// from the C heap, not the port: they change no result, and when one cannot
// be had the entry simply takes zlib's stream.
struct WholeInflateBuffers {
  WholeInflateBuffers() = default;
  WholeInflateBuffers(const WholeInflateBuffers&) = delete;
  WholeInflateBuffers& operator=(const WholeInflateBuffers&) = delete;
  ~WholeInflateBuffers();

  std::uint32_t limit = kWholeInflateLimit;  // 0 turns whole-entry inflate off (tests, benchmarks)
  libdeflate_decompressor* decompressor = nullptr;
  std::uint8_t* input = nullptr;
  std::uint32_t inputCapacity = 0;
  std::uint8_t* output = nullptr;
  std::uint32_t outputCapacity = 0;
};

// The stream's side: what was read ahead and whether the whole entry is
// being handed out.
struct WholeInflateState {
  bool tried = false;             // the first read has been made
  bool active = false;            // pieces come from the inflated entry
  std::uint32_t piecesRead = 0;   // input pieces held in the buffers' input
  std::uint32_t piecesGiven = 0;  // of those, handed to zlib's stream
  bool readFailed = false;        // the read of the piece after them failed once
};

// libdeflate's part of the verdict: inflates `compressed` bytes of raw
// deflate data into `output` in one call; true when they give exactly
// `size` bytes whose CRC-32 is `crc`.
bool wholeInflateMatches(libdeflate_decompressor* decompressor, const std::uint8_t* input,
                         std::uint32_t compressed, std::uint8_t* output, std::uint32_t size,
                         std::uint32_t crc);

// The whole-entry verdict: inflates `compressed` bytes of raw deflate data
// into `output` in one call. True when they give exactly `size` bytes whose
// CRC-32 is `crc` and the stream keeps zlib's rules (deflate_rules.h), the
// data that zlib's stream also delivers whole; the
// extraction's workers (zip_component/inflate_pipeline.h) take an entry
// inflated ahead on the same verdict, its two parts (wholeInflateMatches
// and deflateWithinZlibRules) at times on two threads.
bool wholeInflateVerified(libdeflate_decompressor* decompressor, const std::uint8_t* input,
                          std::uint32_t compressed, std::uint8_t* output, std::uint32_t size,
                          std::uint32_t crc);

// At the stream's first read of a deflated entry: reads its pieces and
// inflates it whole when its sizes are within the limit. True when the
// entry is then handed out from the buffers.
bool wholeInflateStart(EntryStream& stream, WholeInflateBuffers& buffers);

// The next input piece for zlib's stream from what was read ahead: 1 when a
// piece was placed in the stream's input buffer, -1 for the failure of the
// read after the held pieces (given once, as the read itself failed once),
// 0 when the stream must read from the source itself.
int wholeInflateNextPiece(EntryStream& stream);

}  // namespace unzip
