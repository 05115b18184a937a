// zlib's rules for a raw deflate stream: each block header and code is
// tested as zlib's inflate tests it, and each symbol is decoded, without
// output, to find the block's end and so the next block's header.
//
// Sections: codes and their tables; the bit reader; blocks; the stream.
#include "unzip/deflate_rules.h"

#include <bit>
#include <cstring>

#include "port/little_endian.h"

namespace unzip {
namespace {

// ---- Codes and their tables ----------------------------------------------------

constexpr unsigned kMaxCodeLength = 15;
constexpr unsigned kTableBits = 10;  // codewords up to this length are found in one look
constexpr std::uint32_t kTableSize = 1u << kTableBits;
constexpr unsigned kLitLenSymbols = 288;
constexpr unsigned kDistanceSymbols = 32;
constexpr unsigned kCodeLengthSymbols = 19;
constexpr unsigned kEndOfBlock = 256;
// zlib refuses a dynamic header declaring more (libdeflate takes 288 and 32).
constexpr unsigned kMostLitLenCodes = 286;
constexpr unsigned kMostDistanceCodes = 30;

// A table entry: the bits the codeword takes with its extra bits (low byte),
// what it stands for (second byte), and in the upper half a code-length
// code's symbol or a distance code's codeword length.
constexpr std::uint32_t kLiteral = 0;
constexpr std::uint32_t kMatch = 1u << 8;        // a length: a distance follows
constexpr std::uint32_t kUnusual = 1u << 9;      // set for the kinds below
constexpr std::uint32_t kBlockEnd = kUnusual | (1u << 10);
constexpr std::uint32_t kRefused = kUnusual | (2u << 10);  // a codeword or symbol zlib refuses
constexpr std::uint32_t kLonger = kUnusual | (3u << 10);   // the codeword is longer than kTableBits
constexpr std::uint32_t kKindMask = 0xFFu << 8;
constexpr std::uint32_t kBitsMask = 0xFFu;

constexpr std::uint8_t kLengthExtraBits[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint8_t kDistanceExtraBits[30] = {0, 0, 0, 0, 1, 1, 2,  2,  3,  3,  4,  4,  5,  5,  6,
                                                 6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

enum class Alphabet { kLitLen, kDistance, kCodeLength };

struct Code {
  Alphabet alphabet;
  std::uint16_t count[kMaxCodeLength + 1];  // codewords of each length
  std::uint16_t symbol[kLitLenSymbols];     // the symbols in codeword order
  std::uint32_t table[kTableSize];          // by the next kTableBits bits of the stream
};

std::uint32_t entryFor(Alphabet alphabet, unsigned symbol, unsigned length) {
  switch (alphabet) {
    case Alphabet::kLitLen:
      if (symbol < kEndOfBlock) return kLiteral | length;
      if (symbol == kEndOfBlock) return kBlockEnd | length;
      if (symbol < kMostLitLenCodes) return kMatch | (length + kLengthExtraBits[symbol - 257]);
      return kRefused;  // 286 and 287, of the fixed code
    case Alphabet::kDistance:
      if (symbol < kMostDistanceCodes) {
        return (length + kDistanceExtraBits[symbol]) | (length << 16);
      }
      return kRefused;  // 30 and 31, of the fixed code
    case Alphabet::kCodeLength:
      break;
  }
  return length | (symbol << 16);
}

std::uint32_t reversed(std::uint32_t codeword, unsigned length) {
  std::uint32_t out = 0;
  for (unsigned i = 0; i < length; ++i, codeword >>= 1) out = (out << 1) | (codeword & 1);
  return out;
}

// Builds `code` from `lengths` as zlib does, false where zlib refuses the
// set: an over-subscribed code, or an incomplete one other than a single
// codeword of length 1 (literal/length and distance codes) or no codeword
// at all (distance codes). The unused codeword of an incomplete code, and
// every codeword of an empty one, is kRefused.
bool buildCode(Code& code, const std::uint8_t* lengths, unsigned symbols, Alphabet alphabet) {
  code.alphabet = alphabet;
  std::memset(code.count, 0, sizeof code.count);
  for (unsigned s = 0; s < symbols; ++s) code.count[lengths[s]] += 1;
  int left = 1;
  unsigned longest = 0;
  for (unsigned length = 1; length <= kMaxCodeLength; ++length) {
    left = (left << 1) - code.count[length];
    if (left < 0) return false;
    if (code.count[length] != 0) longest = length;
  }
  if (left > 0) {
    if (alphabet == Alphabet::kCodeLength || longest > 1) return false;
    if (longest == 0 && alphabet != Alphabet::kDistance) return false;
  }
  std::uint16_t offset[kMaxCodeLength + 2] = {};
  for (unsigned length = 1; length <= kMaxCodeLength; ++length) {
    offset[length + 1] = static_cast<std::uint16_t>(offset[length] + code.count[length]);
  }
  for (unsigned s = 0; s < symbols; ++s) {
    if (lengths[s] != 0) code.symbol[offset[lengths[s]]++] = static_cast<std::uint16_t>(s);
  }
  for (std::uint32_t& entry : code.table) entry = kRefused;
  std::uint32_t codeword = 0;
  unsigned index = 0;
  for (unsigned length = 1; length <= longest; ++length, codeword <<= 1) {
    for (unsigned k = 0; k < code.count[length]; ++k, ++codeword) {
      const unsigned symbol = code.symbol[index++];
      const std::uint32_t first = reversed(codeword, length);
      if (length > kTableBits) {
        code.table[first & (kTableSize - 1)] = kLonger;
        continue;
      }
      const std::uint32_t entry = entryFor(alphabet, symbol, length);
      for (std::uint32_t at = first; at < kTableSize; at += 1u << length) code.table[at] = entry;
    }
  }
  return true;
}

// The entry of a codeword longer than kTableBits, found bit by bit from the
// next bits of the stream (at least kMaxCodeLength of them).
std::uint32_t longerEntry(const Code& code, std::uint64_t bits) {
  int codeword = 0;
  int first = 0;
  int index = 0;
  for (unsigned length = 1; length <= kMaxCodeLength; ++length, bits >>= 1) {
    codeword |= static_cast<int>(bits & 1);
    const int count = code.count[length];
    if (codeword - count < first) {
      return entryFor(code.alphabet, code.symbol[index + (codeword - first)], length);
    }
    index += count;
    first = (first + count) << 1;
    codeword <<= 1;
  }
  return kRefused;
}

// Where a length's codeword and extra bits leave room in the table's bits
// for the whole codeword of the distance after it, the length's entry takes
// the distance with it: one look for the match.
void takeDistancesIn(Code& litLen, const Code& distance) {
  for (std::uint32_t at = 0; at < kTableSize; ++at) {
    const std::uint32_t entry = litLen.table[at];
    if ((entry & kKindMask) != kMatch) continue;
    const std::uint32_t taken = entry & kBitsMask;
    if (taken >= kTableBits) continue;
    const std::uint32_t after = distance.table[at >> taken];
    if ((after & kUnusual) != 0 || (after >> 16) > kTableBits - taken) continue;
    litLen.table[at] = kLiteral | (taken + (after & kBitsMask));
  }
}

const Code& fixedDistanceCode() {
  static const Code code = [] {
    std::uint8_t lengths[kDistanceSymbols];
    std::memset(lengths, 5, sizeof lengths);
    Code built{};
    buildCode(built, lengths, kDistanceSymbols, Alphabet::kDistance);
    return built;
  }();
  return code;
}

const Code& fixedLitLenCode() {
  static const Code code = [] {
    std::uint8_t lengths[kLitLenSymbols];
    for (unsigned s = 0; s < kLitLenSymbols; ++s) {
      lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    }
    Code built{};
    buildCode(built, lengths, kLitLenSymbols, Alphabet::kLitLen);
    takeDistancesIn(built, fixedDistanceCode());
    return built;
  }();
  return code;
}

// ---- The bit reader ------------------------------------------------------------

// Least significant bit first. Past the data's end zero bytes stand in, so
// that a look ahead of the last codeword needs no test; whether any of them
// was taken is asked at a stored block and at the end.
struct BitReader {
  const std::uint8_t* next;
  const std::uint8_t* end;
  std::uint64_t buffer = 0;
  unsigned count = 0;     // valid bits in the buffer
  unsigned standIns = 0;  // zero bytes added past the end

  // Holds at least 56 bits; false once more than 8 stand-in bytes would be
  // needed, which only a stream running past its data does.
  bool refill() {
    if (end - next >= 8 && std::endian::native == std::endian::little) {
      std::uint64_t word;
      std::memcpy(&word, next, sizeof word);
      buffer |= word << count;
      next += (63 - count) >> 3;
      count |= 56;
      return true;
    }
    while (count <= 56) {
      if (next < end) {
        buffer |= std::uint64_t{*next++} << count;
      } else if (++standIns > 8) {
        return false;
      }
      count += 8;
    }
    return true;
  }
  void drop(unsigned bits) {
    buffer >>= bits;
    count -= bits;
  }
  std::uint32_t take(unsigned bits) {
    const auto value = static_cast<std::uint32_t>(buffer & ((std::uint64_t{1} << bits) - 1));
    drop(bits);
    return value;
  }
  bool tookOnlyData() const { return count >= standIns * 8; }
};

// ---- Blocks --------------------------------------------------------------------

bool storedBlock(BitReader& in) {
  in.drop(in.count & 7);
  if (!in.tookOnlyData()) return false;
  in.next -= in.count / 8 - in.standIns;  // the whole bytes held go back
  in.buffer = 0;
  in.count = 0;
  in.standIns = 0;
  if (in.end - in.next < 4) return false;
  const unsigned length = port::le16At(in.next);
  const unsigned complement = port::le16At(in.next + 2);
  if (length != (~complement & 0xFFFFu)) return false;
  in.next += 4;
  if (static_cast<unsigned>(in.end - in.next) < length) return false;
  in.next += length;
  return true;
}

// One symbol, with its distance after a length, found the long way: false
// for one zlib refuses, *ended set at the end of block.
bool unusualSymbol(BitReader& in, const Code& litLen, const Code& distance, bool* ended) {
  std::uint32_t entry = litLen.table[in.buffer & (kTableSize - 1)];
  if (entry == kLonger) entry = longerEntry(litLen, in.buffer);
  const std::uint32_t kind = entry & kKindMask;
  if (kind == kRefused) return false;
  in.drop(entry & kBitsMask);
  *ended = kind == kBlockEnd;
  if (kind != kMatch) return true;
  entry = distance.table[in.buffer & (kTableSize - 1)];
  if (entry == kLonger) entry = longerEntry(distance, in.buffer);
  if ((entry & kUnusual) != 0) return false;
  in.drop(entry & kBitsMask);
  return true;
}

// The symbols of a block with codes, to its end of block. While 8 bytes
// are left to load, the bits are held in locals; the rest, and every
// unusual symbol, go through the reader.
bool codedBlock(BitReader& in, const Code& litLen, const Code& distance) {
  const std::uint32_t* litLenTable = litLen.table;
  const std::uint32_t* distanceTable = distance.table;
  for (;;) {
    if (std::endian::native == std::endian::little) {
      std::uint64_t buffer = in.buffer;
      unsigned count = in.count;
      const std::uint8_t* next = in.next;
      const std::uint8_t* const last = in.end - 8;
      while (next <= last) {
        // At least 56 bits, without a branch; the most a match takes is 15 + 5
        // bits its length, 15 + 13 its distance.
        std::uint64_t word;
        std::memcpy(&word, next, sizeof word);
        buffer |= word << count;
        next += (63 - count) >> 3;
        count |= 56;
        const std::uint32_t entry = litLenTable[buffer & (kTableSize - 1)];
        std::uint32_t taken = entry & kBitsMask;
        if ((entry & kKindMask) != kLiteral) {  // kLiteral: also a match with its distance
          if ((entry & kKindMask) != kMatch) break;
          const std::uint32_t after = distanceTable[(buffer >> taken) & (kTableSize - 1)];
          if ((after & kUnusual) != 0) break;
          taken += after & kBitsMask;
        }
        buffer >>= taken;
        count -= taken;
      }
      in.buffer = buffer;
      in.count = count;
      in.next = next;
    }
    if (in.count < 48 && !in.refill()) return false;
    bool ended = false;
    if (!unusualSymbol(in, litLen, distance, &ended)) return false;
    if (ended) return true;
  }
}

// A dynamic block's header: its code lengths read and its codes built as
// zlib reads and builds them.
bool dynamicCodes(BitReader& in, Code& litLen, Code& distance) {
  static constexpr std::uint8_t kOrder[kCodeLengthSymbols] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                              11, 4,  12, 3, 13, 2, 14, 1, 15};
  if (in.count < 48 && !in.refill()) return false;
  const unsigned litLenCodes = in.take(5) + 257;
  const unsigned distanceCodes = in.take(5) + 1;
  const unsigned codeLengthCodes = in.take(4) + 4;
  if (litLenCodes > kMostLitLenCodes || distanceCodes > kMostDistanceCodes) return false;
  std::uint8_t lengths[kCodeLengthSymbols] = {};
  for (unsigned i = 0; i < codeLengthCodes; ++i) {
    if (in.count < 3 && !in.refill()) return false;
    lengths[kOrder[i]] = static_cast<std::uint8_t>(in.take(3));
  }
  Code& codeLengths = litLen;  // used up before the literal/length code is built
  if (!buildCode(codeLengths, lengths, kCodeLengthSymbols, Alphabet::kCodeLength)) return false;
  const unsigned total = litLenCodes + distanceCodes;
  std::uint8_t read[kMostLitLenCodes + kMostDistanceCodes];
  for (unsigned have = 0; have < total;) {
    if (in.count < 48 && !in.refill()) return false;
    const std::uint32_t entry = codeLengths.table[in.buffer & (kTableSize - 1)];
    in.drop(entry & 0xFF);
    const unsigned symbol = entry >> 16;
    if (symbol < 16) {
      read[have++] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    std::uint8_t value = 0;
    unsigned repeat;
    if (symbol == 16) {
      if (have == 0) return false;
      value = read[have - 1];
      repeat = 3 + in.take(2);
    } else if (symbol == 17) {
      repeat = 3 + in.take(3);
    } else {
      repeat = 11 + in.take(7);
    }
    if (have + repeat > total) return false;  // zlib: "invalid bit length repeat"
    std::memset(read + have, value, repeat);
    have += repeat;
  }
  if (read[kEndOfBlock] == 0) return false;
  if (!buildCode(litLen, read, litLenCodes, Alphabet::kLitLen) ||
      !buildCode(distance, read + litLenCodes, distanceCodes, Alphabet::kDistance)) {
    return false;
  }
  takeDistancesIn(litLen, distance);
  return true;
}

}  // namespace

// ---- The stream ----------------------------------------------------------------

bool deflateWithinZlibRules(const std::uint8_t* data, std::uint32_t size) {
  BitReader in{data, data + size};
  Code litLen;
  Code distance;
  for (bool last = false; !last;) {
    if (in.count < 3 && !in.refill()) return false;
    last = in.take(1) != 0;
    switch (in.take(2)) {
      case 0:
        if (!storedBlock(in)) return false;
        break;
      case 1:
        if (!codedBlock(in, fixedLitLenCode(), fixedDistanceCode())) return false;
        break;
      case 2:
        if (!dynamicCodes(in, litLen, distance) || !codedBlock(in, litLen, distance)) return false;
        break;
      default:
        return false;  // zlib: "invalid block type"
    }
  }
  return in.tookOnlyData();
}

}  // namespace unzip
