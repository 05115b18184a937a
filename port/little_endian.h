// Little-endian values decoded from byte spans by offset, and written into
// byte strings: appended at the end, or put over bytes already there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace port {

inline std::uint16_t le16At(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t le32At(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
         (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
}

inline void appendLe16(std::string* bytes, std::uint32_t value) {
  bytes->push_back(static_cast<char>(value));
  bytes->push_back(static_cast<char>(value >> 8));
}

inline void appendLe32(std::string* bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes->push_back(static_cast<char>(value >> shift));
}

inline void appendLe64(std::string* bytes, std::uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8) bytes->push_back(static_cast<char>(value >> shift));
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

}  // namespace port
