// Reads PE32 headers by offset (see pe_image.h).
#include "image/pe_image.h"

#include "port/little_endian.h"

namespace image {
namespace {

using port::le16At;
using port::le32At;

// Loaded little-endian, so the bytes 50 45 00 00 in the file compare equal to this value.
inline constexpr std::uint32_t kPeSignature = 0x00004550;  // "PE\0\0"
// The data directories start at offset 96, so an optional header of at least this size holds each
// fixed field read below; the last of them, NumberOfRvaAndSizes, takes bytes 92 to 95.
inline constexpr std::uint32_t kMinimumOptionalHeader = kOptionalDataDirectories;

// Returns false so that a failed check can set the reason and leave readPeHeaders in one
// statement.
bool refuse(std::string* reason, const char* why) {
  *reason = why;
  return false;
}

}  // namespace

// Each range is checked against the size before it is read, so the order of the checks matters.
// The first four refusals leave *headers untouched; a cut-short section table is found after the
// scalar fields are set, so use *headers only when the result is true.
bool readPeHeaders(std::span<const std::uint8_t> bytes, PeHeaders* headers, std::string* reason) {
  const std::uint8_t* at = bytes.data();
  const std::uint64_t size = bytes.size();
  if (size < kDosHeaderSize || at[0] != 'M' || at[1] != 'Z') {
    return refuse(reason, "it does not start with an MZ header");
  }
  // Held in 64 bits so that an offset near 4 GiB cannot wrap round in the sum below and pass the
  // size check.
  const std::uint64_t pe = le32At(at + kDosPeOffsetField);
  if (pe + kPeSignatureSize + kFileHeaderSize > size || le32At(at + pe) != kPeSignature) {
    return refuse(reason, "it has no PE header");
  }
  const std::uint32_t file = static_cast<std::uint32_t>(pe + kPeSignatureSize);
  const std::uint32_t optionalSize = le16At(at + file + kFileOptionalHeaderSize);
  const std::uint64_t optional = file + kFileHeaderSize;
  if (optionalSize < kMinimumOptionalHeader || optional + optionalSize > size) {
    return refuse(reason, "its optional header is missing or cut short");
  }
  if (le16At(at + optional) != kPe32Magic) {
    return refuse(reason, "it is not a 32-bit (PE32) image");
  }
  headers->fileHeaderOffset = file;
  headers->optionalHeaderOffset = static_cast<std::uint32_t>(optional);
  headers->sectionTableOffset = static_cast<std::uint32_t>(optional + optionalSize);
  headers->numberOfSections = le16At(at + file + kFileNumberOfSections);
  headers->symbolTablePointer = le32At(at + file + kFileSymbolTablePointer);
  const std::uint8_t* o = at + optional;
  headers->sectionAlignment = le32At(o + kOptionalSectionAlignment);
  headers->fileAlignment = le32At(o + kOptionalFileAlignment);
  headers->sizeOfImage = le32At(o + kOptionalSizeOfImage);
  headers->sizeOfHeaders = le32At(o + kOptionalSizeOfHeaders);
  headers->checkSum = le32At(o + kOptionalCheckSum);
  const std::uint32_t directories = le32At(o + kOptionalNumberOfRvaAndSizes);
  // Entry 4 lies at 96 + 8 * 4 = 128, so it is read only when at least 5 directories are declared
  // and the optional header has 136 bytes or more. Otherwise both certificate fields stay 0.
  const std::uint64_t certificate = kOptionalDataDirectories + 8ull * kCertificateDirectoryIndex;
  headers->certificateTableOffset = 0;
  headers->certificateTableSize = 0;
  if (directories > kCertificateDirectoryIndex && certificate + 8 <= optionalSize) {
    headers->certificateTableOffset = le32At(o + certificate);
    headers->certificateTableSize = le32At(o + certificate + 4);
  }
  const std::uint64_t table = headers->sectionTableOffset;
  if (table + std::uint64_t{kSectionHeaderSize} * headers->numberOfSections > size) {
    return refuse(reason, "its section table is cut short");
  }
  headers->sections.clear();
  for (std::uint32_t i = 0; i < headers->numberOfSections; ++i) {
    const std::uint8_t* s = at + table + std::uint64_t{kSectionHeaderSize} * i;
    std::string name(reinterpret_cast<const char*>(s), kSectionNameSize);
    // A name of all 8 bytes, such as ".payload", has no terminating NUL, hence the explicit length
    // above. ".text" with three NULs ends at index 4 and is cut to 5; for a name of NULs alone the
    // search gives npos, and npos + 1 is 0, an empty name.
    name.resize(name.find_last_not_of('\0') + 1);
    headers->sections.push_back(SectionHeader{
        name, le32At(s + kSectionVirtualSize), le32At(s + kSectionVirtualAddress),
        le32At(s + kSectionSizeOfRawData), le32At(s + kSectionPointerToRawData),
        le32At(s + kSectionCharacteristics)});
  }
  return true;
}

}  // namespace image
