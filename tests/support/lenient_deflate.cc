// Hand-made raw deflate streams, written bit by bit.
//
// Sections: writing bits; fixed-code blocks; dynamic blocks; the kinds; the
// archive.
#include "support/lenient_deflate.h"

#include <algorithm>
#include <functional>

#include "support/zip_forge.h"

namespace lenient {
namespace {

// ---- Writing bits --------------------------------------------------------------

class BitWriter {
 public:
  // Least significant bit first, as deflate packs fields.
  void bits(std::uint32_t value, unsigned count) {
    for (unsigned i = 0; i < count; ++i) put((value >> i) & 1);
  }
  // Most significant bit first, as deflate packs Huffman codewords.
  void codeword(std::uint32_t code, unsigned length) {
    for (unsigned i = length; i-- > 0;) put((code >> i) & 1);
  }
  std::string finish() {
    if (count_ != 0) out_ += static_cast<char>(byte_);
    return out_;
  }

 private:
  void put(std::uint32_t bit) {
    byte_ |= bit << count_;
    if (++count_ == 8) {
      out_ += static_cast<char>(byte_);
      byte_ = 0;
      count_ = 0;
    }
  }
  std::string out_;
  std::uint32_t byte_ = 0;
  unsigned count_ = 0;
};

// The canonical codewords of a code given by its lengths.
std::vector<std::uint32_t> canonical(const std::vector<unsigned>& lengths) {
  std::vector<std::uint32_t> codes(lengths.size(), 0);
  std::uint32_t next = 0;
  for (unsigned length = 1; length <= 15; ++length, next <<= 1) {
    for (std::size_t s = 0; s < lengths.size(); ++s) {
      if (lengths[s] == length) codes[s] = next++;
    }
  }
  return codes;
}

constexpr std::uint32_t kLengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,
                                           15, 17, 19, 23, 27, 31, 35, 43,  51,  59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr unsigned kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// ---- Fixed-code blocks ---------------------------------------------------------

void fixedSymbol(BitWriter& out, unsigned symbol) {
  if (symbol < 144) return out.codeword(0x30 + symbol, 8);
  if (symbol < 256) return out.codeword(0x190 + symbol - 144, 9);
  if (symbol < 280) return out.codeword(symbol - 256, 7);
  out.codeword(0xC0 + symbol - 280, 8);
}

// A match of `length` (3 to 258) at distance 1.
void fixedMatch(BitWriter& out, std::uint32_t length) {
  unsigned slot = 28;
  while (kLengthBase[slot] > length) --slot;
  fixedSymbol(out, 257 + slot);
  out.bits(length - kLengthBase[slot], kLengthExtra[slot]);
  out.codeword(0, 5);
}

void blockHeader(BitWriter& out, bool last, unsigned type) {
  out.bits(last ? 1 : 0, 1);
  out.bits(type, 2);
}

// A block that is not the last, with `count` (at least 1) bytes of 'a'.
void fixedFill(BitWriter& out, std::uint32_t count) {
  blockHeader(out, false, 1);
  fixedSymbol(out, 'a');
  std::uint32_t left = count - 1;
  for (; left >= 258; left -= 258) fixedMatch(out, 258);
  if (left >= 3) {
    fixedMatch(out, left);
  } else {
    for (; left > 0; --left) fixedSymbol(out, 'a');
  }
  fixedSymbol(out, 256);
}

// ---- Dynamic blocks ------------------------------------------------------------

// One step of the code lengths: a code-length symbol and its extra bits.
struct Step {
  unsigned symbol;
  std::uint32_t extra = 0;
};

// 256 zero lengths, for the literals: two runs of code 18.
const std::vector<Step> kNoLiterals = {{18, 127}, {18, 107}};

// The last block's dynamic header: `litLenCodes` and `distanceCodes` as
// declared, the lengths written as `steps`, each code-length symbol used
// given a codeword of a complete code.
void dynamicHeader(BitWriter& out, unsigned litLenCodes, unsigned distanceCodes,
                   std::vector<Step> steps) {
  static constexpr unsigned kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5,
                                          11, 4,  12, 3, 13, 2, 14, 1, 15};
  std::vector<unsigned> used;
  for (const Step& step : steps) {
    if (std::find(used.begin(), used.end(), step.symbol) == used.end()) used.push_back(step.symbol);
  }
  std::vector<unsigned> lengths(19, 0);  // 1, 2, ..., n-1, n-1: complete
  for (std::size_t i = 0; i < used.size(); ++i) {
    lengths[used[i]] = static_cast<unsigned>(std::min(i + 1, used.size() - 1));
  }
  const std::vector<std::uint32_t> codes = canonical(lengths);
  unsigned written = 4;
  for (unsigned i = 0; i < 19; ++i) {
    if (lengths[kOrder[i]] != 0) written = std::max(written, i + 1);
  }
  blockHeader(out, true, 2);
  out.bits(litLenCodes - 257, 5);
  out.bits(distanceCodes - 1, 5);
  out.bits(written - 4, 4);
  for (unsigned i = 0; i < written; ++i) out.bits(lengths[kOrder[i]], 3);
  for (const Step& step : steps) {
    out.codeword(codes[step.symbol], lengths[step.symbol]);
    if (step.symbol == 16) out.bits(step.extra, 2);
    if (step.symbol == 17) out.bits(step.extra, 3);
    if (step.symbol == 18) out.bits(step.extra, 7);
  }
}

std::vector<Step> with(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// ---- The kinds -----------------------------------------------------------------

struct Kind {
  const char* name;
  std::uint32_t bytes;  // what its last block adds to the fill
  std::function<void(BitWriter&)> lastBlock;
  bool zlibRefuses = true;
};

// Literal/length codes 256 and 257 of length 1: end of block '0', a match
// of 3 '1'.
constexpr unsigned kEnd = 0;
constexpr unsigned kMatchOf3 = 1;

std::vector<Kind> kinds() {
  auto fixedLast = [](unsigned symbol, unsigned distanceCode, std::uint32_t extra) {
    return [=](BitWriter& out) {
      blockHeader(out, true, 1);
      fixedSymbol(out, symbol);
      out.codeword(distanceCode, 5);
      out.bits(0, extra);
      fixedSymbol(out, 256);
    };
  };
  auto endOnly = [](unsigned litLenCodes, unsigned distanceCodes, std::vector<Step> steps) {
    return [=](BitWriter& out) {
      dynamicHeader(out, litLenCodes, distanceCodes, steps);
      out.codeword(kEnd, 1);
    };
  };
  const std::vector<Step> twoCodes = with(kNoLiterals, {{1}, {1}});  // 256 and 257
  return {
      {"fixed code, literal/length 286", 258, fixedLast(286, 0, 0)},
      {"fixed code, literal/length 287", 258, fixedLast(287, 0, 0)},
      {"fixed code, distance 30", 3, fixedLast(257, 30, 13)},
      {"fixed code, distance 31", 3, fixedLast(257, 31, 13)},
      {"a match with an empty distance code", 3,
       [=](BitWriter& out) {
         dynamicHeader(out, 258, 1, with(twoCodes, {{0}}));
         out.codeword(kMatchOf3, 1);
         out.bits(0, 1);  // libdeflate reads an empty code's codeword as 1 bit
         out.codeword(kEnd, 1);
       }},
      {"the unused codeword of a lone distance code", 3,
       [=](BitWriter& out) {
         dynamicHeader(out, 258, 1, with(twoCodes, {{1}}));  // distance 0 is '0'
         out.codeword(kMatchOf3, 1);
         out.codeword(1, 1);
         out.codeword(kEnd, 1);
       }},
      {"the unused codeword of an end-of-block-only literal/length code", 0,
       [=](BitWriter& out) {
         dynamicHeader(out, 257, 1, with(kNoLiterals, {{1}, {0}}));  // end of block is '0'
         out.codeword(1, 1);
       }},
      {"288 literal/length codes declared", 0, endOnly(288, 1, with(twoCodes, {{18, 20}}))},
      {"32 distance codes declared", 0, endOnly(258, 32, with(twoCodes, {{18, 21}}))},
      {"repeat code 16 past the last length", 0, endOnly(258, 1, with(kNoLiterals, {{1}, {16, 0}}))},
      {"repeat code 17 past the last length", 0, endOnly(258, 1, with(twoCodes, {{17, 0}}))},
      {"repeat code 18 past the last length", 0, endOnly(258, 1, with(twoCodes, {{18, 0}}))},
      {"control: fixed code, literal/length 285", 258, fixedLast(285, 0, 0), false},
      {"control: the codeword of a lone distance code", 3,
       [=](BitWriter& out) {
         dynamicHeader(out, 258, 1, with(twoCodes, {{1}}));
         out.codeword(kMatchOf3, 1);
         out.codeword(0, 1);
         out.codeword(kEnd, 1);
       },
       false},
      {"control: an empty distance code, no match", 0, endOnly(258, 1, with(twoCodes, {{0}})),
       false},
  };
}

}  // namespace

std::vector<Stream> streams(std::uint32_t size) {
  std::vector<Stream> out;
  for (const Kind& kind : kinds()) {
    BitWriter bits;
    fixedFill(bits, size - kind.bytes);
    kind.lastBlock(bits);
    out.push_back({kind.name, bits.finish(), kind.zlibRefuses});
  }
  return out;
}

std::string inflated(std::uint32_t size) { return std::string(size, 'a'); }

// ---- The archive ---------------------------------------------------------------

std::string productArchive(const std::string& deflated, std::uint32_t size) {
  zipforge::Archive zip;
  auto product = [](zipforge::Entry& entry, bool directory) {
    entry.versionMadeBy = 63;
    entry.versionNeeded = directory ? 10 : 20;
    entry.externalAttributes = directory ? 0x10 : 0x20;
    entry.centralExtra = zipforge::ntfsBlock(130074000000000000ull, 130074000000000000ull,
                                             130073000000000000ull);
  };
  product(zip.addDirectory("Bin/"), true);
  product(zip.add("Bin/Kelvoro.exe", std::string(3000, 'K') + "MZ", zipforge::kDeflated), false);
  zipforge::Entry& entry = zip.add("Bin/Lenient.bin", inflated(size), zipforge::kDeflated);
  product(entry, false);
  entry.rawData = deflated;
  return zip.build();
}

}  // namespace lenient
