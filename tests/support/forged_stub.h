// A small PE32 stub forged field by field for the payload section's tests:
// DOS header, PE header, a PE32 optional header with 16 data directories,
// and two sections (.text, .rdata) of one file-alignment unit each.
#pragma once

#include <cstdint>
#include <string>

namespace testing_support {

inline constexpr std::uint32_t kStubPeOffset = 64;
inline constexpr std::uint32_t kStubOptional = kStubPeOffset + 4 + 20;
inline constexpr std::uint32_t kStubSectionTable = kStubOptional + 224;
inline constexpr std::uint32_t kStubFileAlignment = 0x200;
inline constexpr std::uint32_t kStubSectionAlignment = 0x1000;
inline constexpr std::uint32_t kStubSize = 0x600;  // headers, .text, .rdata

inline void putLe(std::string* bytes, std::uint32_t at, std::uint32_t value, std::uint32_t width) {
  for (std::uint32_t i = 0; i < width; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}

inline std::string forgedStub() {
  std::string stub(kStubSize, '\0');
  stub[0] = 'M';
  stub[1] = 'Z';
  putLe(&stub, 60, kStubPeOffset, 4);
  stub.replace(kStubPeOffset, 4, std::string("PE\0\0", 4));
  const std::uint32_t file = kStubPeOffset + 4;
  putLe(&stub, file, 0x014C, 2);      // i386
  putLe(&stub, file + 2, 2, 2);       // sections
  putLe(&stub, file + 16, 224, 2);    // optional header size
  putLe(&stub, file + 18, 0x0102, 2); // executable, 32-bit
  const std::uint32_t o = kStubOptional;
  putLe(&stub, o, 0x010B, 2);
  putLe(&stub, o + 8, 0x200, 4);  // size of initialised data
  putLe(&stub, o + 16, 0x1000, 4);  // entry point
  putLe(&stub, o + 28, 0x400000, 4);  // image base
  putLe(&stub, o + 32, kStubSectionAlignment, 4);
  putLe(&stub, o + 36, kStubFileAlignment, 4);
  putLe(&stub, o + 56, 0x3000, 4);  // size of image
  putLe(&stub, o + 60, 0x200, 4);   // size of headers
  putLe(&stub, o + 68, 2, 2);       // GUI subsystem
  putLe(&stub, o + 92, 16, 4);      // data directories
  const char* names[] = {".text", ".rdata"};
  for (std::uint32_t i = 0; i < 2; ++i) {
    const std::uint32_t s = kStubSectionTable + 40 * i;
    stub.replace(s, std::string(names[i]).size(), names[i]);
    putLe(&stub, s + 8, 0x180, 4);                // virtual size
    putLe(&stub, s + 12, 0x1000 * (i + 1), 4);    // virtual address
    putLe(&stub, s + 16, 0x200, 4);               // raw size
    putLe(&stub, s + 20, 0x200 * (i + 1), 4);     // raw pointer
    putLe(&stub, s + 36, i == 0 ? 0x60000020 : 0x40000040, 4);
    stub[0x200 * (i + 1)] = static_cast<char>(0xC3 + i);  // some content
  }
  return stub;
}

}  // namespace testing_support
