// Hand-made raw deflate streams that libdeflate inflates without an error
// and zlib's raw inflate refuses, one of each kind, and controls of the
// same build that both take. Each is a fixed-code block of long matches
// followed by a last block of its kind, and inflates, as libdeflate reads
// it, to `size` bytes of 'a'. The reader's tests, the fuzz seeds and the
// setupkit runs (write_lenient_archives) share them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lenient {

// The distance codes 30 and 31 reach back 24,577 bytes or more.
inline constexpr std::uint32_t kSmallestSize = 32768;

struct Stream {
  std::string kind;      // what zlib refuses in it, or "control: " and what it holds
  std::string deflated;  // the raw deflate stream
  bool zlibRefuses;      // false for a control
};

// Every kind, then the controls, for `size` (at least kSmallestSize) bytes.
std::vector<Stream> streams(std::uint32_t size);

// What libdeflate makes of each stream.
std::string inflated(std::uint32_t size);

// A product archive, with every property `setupkit check` asks for
// (Bin/, Bin/Kelvoro.exe, Bin/Lenient.bin), whose Bin/Lenient.bin holds
// `deflated` with the CRC-32 and size of inflated(size).
std::string productArchive(const std::string& deflated, std::uint32_t size);

// The index of Bin/Lenient.bin in productArchive's archives.
inline constexpr std::int32_t kLenientEntry = 2;

}  // namespace lenient
