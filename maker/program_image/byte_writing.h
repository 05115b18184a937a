// Little-endian values written into a byte string, for the parts of the
// program image the maker's side lays out (segment, resources, headers).
#pragma once

#include <cstdint>
#include <string>

namespace maker {

inline void appendLe16(std::string* bytes, std::uint32_t value) {
  bytes->push_back(static_cast<char>(value));
  bytes->push_back(static_cast<char>(value >> 8));
}

inline void appendLe32(std::string* bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes->push_back(static_cast<char>(value >> shift));
}

// Overwrites the bytes at `at`, which lie inside *bytes.
inline void putLe16(std::string* bytes, std::uint64_t at, std::uint32_t value) {
  const auto i = static_cast<std::size_t>(at);
  (*bytes)[i] = static_cast<char>(value);
  (*bytes)[i + 1] = static_cast<char>(value >> 8);
}

inline void putLe32(std::string* bytes, std::uint64_t at, std::uint32_t value) {
  const auto i = static_cast<std::size_t>(at);
  for (std::size_t k = 0; k < 4; ++k) (*bytes)[i + k] = static_cast<char>(value >> (8 * k));
}

// `value` rounded up to a multiple of `alignment`.
inline std::uint64_t alignUp(std::uint64_t value, std::uint64_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

}  // namespace maker
