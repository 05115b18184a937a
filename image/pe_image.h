// The headers of a 32-bit Windows program image (PE32), read from its bytes:
// where each field the payload section touches lies, and the section table.
// Fields are decoded by offset with little-endian loaders; nothing is laid
// over the raw bytes.
//
// Sections: layout constants; the decoded headers; reading them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace image {

// ---- Layout constants ---------------------------------------------------------

inline constexpr std::uint32_t kDosHeaderSize = 64;
inline constexpr std::uint32_t kDosPeOffsetField = 60;      // e_lfanew
inline constexpr std::uint32_t kPeSignatureSize = 4;        // "PE\0\0"
inline constexpr std::uint32_t kFileHeaderSize = 20;
inline constexpr std::uint16_t kPe32Magic = 0x010B;
inline constexpr std::uint32_t kSectionHeaderSize = 40;
inline constexpr std::uint32_t kSectionNameSize = 8;

// Offsets inside the file header.
inline constexpr std::uint32_t kFileNumberOfSections = 2;
inline constexpr std::uint32_t kFileSymbolTablePointer = 8;
inline constexpr std::uint32_t kFileOptionalHeaderSize = 16;

// Offsets inside the PE32 optional header.
inline constexpr std::uint32_t kOptionalSizeOfInitializedData = 8;
inline constexpr std::uint32_t kOptionalSectionAlignment = 32;
inline constexpr std::uint32_t kOptionalFileAlignment = 36;
inline constexpr std::uint32_t kOptionalSizeOfImage = 56;
inline constexpr std::uint32_t kOptionalSizeOfHeaders = 60;
inline constexpr std::uint32_t kOptionalCheckSum = 64;
inline constexpr std::uint32_t kOptionalNumberOfRvaAndSizes = 92;
inline constexpr std::uint32_t kOptionalDataDirectories = 96;
inline constexpr std::uint32_t kCertificateDirectoryIndex = 4;  // IMAGE_DIRECTORY_ENTRY_SECURITY

// Offsets inside a section header.
inline constexpr std::uint32_t kSectionVirtualSize = 8;
inline constexpr std::uint32_t kSectionVirtualAddress = 12;
inline constexpr std::uint32_t kSectionSizeOfRawData = 16;
inline constexpr std::uint32_t kSectionPointerToRawData = 20;
inline constexpr std::uint32_t kSectionCharacteristics = 36;

// Section characteristics.
inline constexpr std::uint32_t kSectionInitializedData = 0x00000040;  // IMAGE_SCN_CNT_INITIALIZED_DATA
inline constexpr std::uint32_t kSectionMemoryRead = 0x40000000;       // IMAGE_SCN_MEM_READ
inline constexpr std::uint32_t kSectionMemoryWrite = 0x80000000;      // IMAGE_SCN_MEM_WRITE

// ---- The decoded headers --------------------------------------------------------

struct SectionHeader {
  std::string name;               // up to 8 bytes, without trailing NULs
  std::uint32_t virtualSize;      // bytes the section takes in memory
  std::uint32_t virtualAddress;   // relative to the image base
  std::uint32_t sizeOfRawData;    // bytes in the file (a multiple of the file alignment)
  std::uint32_t pointerToRawData; // file offset of those bytes
  std::uint32_t characteristics;  // IMAGE_SCN_* flags
};

struct PeHeaders {
  std::uint32_t fileHeaderOffset;      // the file header, after "PE\0\0"
  std::uint32_t optionalHeaderOffset;  // the PE32 optional header
  std::uint32_t sectionTableOffset;    // the first section header
  std::uint16_t numberOfSections;
  std::uint32_t symbolTablePointer;    // COFF symbols (0: none)
  std::uint32_t sectionAlignment;
  std::uint32_t fileAlignment;
  std::uint32_t sizeOfImage;
  std::uint32_t sizeOfHeaders;
  std::uint32_t checkSum;
  std::uint32_t certificateTableOffset;  // a file offset (0: not signed)
  std::uint32_t certificateTableSize;
  std::vector<SectionHeader> sections;  // in table order

  std::uint32_t checkSumOffset() const { return optionalHeaderOffset + kOptionalCheckSum; }
};

// ---- Reading them -----------------------------------------------------------------

// Decodes the headers at the start of `bytes` (a whole file, or at least its
// headers). False, with *reason saying what is missing, when `bytes` does
// not start with a DOS header leading to a PE32 image whose headers and
// section table lie within `bytes`.
bool readPeHeaders(std::span<const std::uint8_t> bytes, PeHeaders* headers, std::string* reason);

}  // namespace image
