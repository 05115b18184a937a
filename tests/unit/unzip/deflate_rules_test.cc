// zlib's rules for a raw deflate stream: what zlib's own deflate writes, at
// every level and strategy, passes (or the whole-entry inflate would be lost
// for it); a stream cut short, even where the missing bits would read as
// zeros, and each kind zlib refuses and libdeflate takes, do not.
#include "unzip/deflate_rules.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <bit>
#include <cstdint>
#include <string>

#include "support/lenient_deflate.h"
#include "support/zip_forge.h"
#include "unit/unzip/reader_test_support.h"

namespace unzip {
namespace {

bool passes(const std::string& stream) {
  return deflateWithinZlibRules(reinterpret_cast<const std::uint8_t*>(stream.data()),
                                static_cast<std::uint32_t>(stream.size()));
}

// Bytes whose values are far from even, so that their codes run to the
// longest codeword lengths, with repeats at many distances.
std::string skewedBytes(std::size_t size) {
  std::string bytes;
  std::uint32_t state = 12345;
  while (bytes.size() < size) {
    state = state * 1103515245u + 12345u;
    const std::uint32_t value = state >> 8;
    const unsigned zeros = value == 0 ? 24u : static_cast<unsigned>(std::countr_zero(value));
    if (zeros >= 3 && bytes.size() > 70000) {
      bytes.append(bytes, bytes.size() - 1 - (value >> 12) % 65536 % bytes.size(), 5 + zeros);
    } else {
      bytes += static_cast<char>(zeros * 9 + (value >> 28));
    }
  }
  bytes.resize(size);
  return bytes;
}

TEST(DeflateRules, WhatZlibWritesPassesAndCutShortDoesNot) {
  const std::pair<const char*, std::string> data[] = {
      {"text", reader_test::sampleText(300000)},
      {"noise", reader_test::noisyBytes(100000)},
      {"skewed", skewedBytes(400000)},
      {"one byte", "x"},
      {"nothing", ""},
  };
  const int strategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE, Z_FIXED};
  for (const auto& [name, bytes] : data) {
    for (int level : {0, 1, 6, 9}) {
      for (int strategy : strategies) {
        const std::string label = std::string(name) + ", level " + std::to_string(level) +
                                  ", strategy " + std::to_string(strategy);
        const std::string stream = zipforge::deflateRaw(bytes, level, strategy);
        EXPECT_TRUE(passes(stream)) << label;
        EXPECT_TRUE(passes(stream + std::string(100, '\xFF'))) << label << ", bytes after it";
        EXPECT_FALSE(passes(stream.substr(0, stream.size() - 1))) << label << ", cut by a byte";
      }
    }
  }
}

// A last block of fixed codes with nothing but its end-of-block code, seven
// zero bits across two bytes: without the second byte, zeros would stand
// in for the missing bits.
TEST(DeflateRules, TheEndOfTheLastBlockMustBeInTheData) {
  const std::string ending("\x03\x00", 2);  // a fixed-code last block with nothing but its end
  EXPECT_TRUE(passes(ending));
  EXPECT_FALSE(passes(ending.substr(0, 1)));
  EXPECT_FALSE(passes(""));
}

TEST(DeflateRules, EachKindZlibRefusesFailsAndTheControlsPass) {
  for (const lenient::Stream& stream : lenient::streams(lenient::kSmallestSize)) {
    EXPECT_EQ(passes(stream.deflated), !stream.zlibRefuses) << stream.kind;
  }
}

}  // namespace
}  // namespace unzip
