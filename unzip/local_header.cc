// The local header test: a local header must agree with its central record
// before its extra field or data are trusted.
#include "unzip/local_header.h"

#include "port/little_endian.h"
#include "unzip/zip_layout.h"

namespace unzip {
namespace {

using port::le16At;
using port::le32At;

using namespace zip;

// Bit 3 says the CRC-32 and sizes follow the data in a descriptor, so the local fields need not
// hold them.
constexpr std::uint32_t kFlagDataDescriptor = 0x0008;

}  // namespace

CursorStatus checkLocalHeader(const std::uint8_t* header, const CentralRecord& central,
                              std::uint32_t localHeaderOffset, std::uint32_t archiveStart,
                              LocalHeaderInfo* info) {
  if (le32At(header) != kLocalHeaderSignature) return CUR_BAD_ARCHIVE;
  const std::uint16_t flags = le16At(header + local::kFlags);
  const std::uint16_t method = le16At(header + local::kMethod);
  // Because the methods must be equal, testing the local one for stored or deflated settles the
  // central one too.
  if (method != central.method || (method != kMethodStored && method != kMethodDeflated)) {
    return CUR_BAD_ARCHIVE;
  }
  // The local header's own flag decides here; when it is set, the central CRC-32 and sizes stand
  // uncompared.
  if ((flags & kFlagDataDescriptor) == 0 &&
      (le32At(header + local::kCrc) != central.crc ||
       le32At(header + local::kCompressedSize) != central.compressedSize ||
       le32At(header + local::kSize) != central.uncompressedSize)) {
    return CUR_BAD_ARCHIVE;
  }
  const std::uint16_t nameLength = le16At(header + local::kNameLength);
  if (nameLength != central.nameLength) return CUR_BAD_ARCHIVE;
  const std::uint16_t extraLength = le16At(header + local::kExtraLength);

  // Summed in 64 bits, since an offset near 4 GiB would wrap in 32. Offset 100 with an 8-byte name
  // and 36 extra bytes gives 138 here and 174 for the data.
  const std::uint64_t extraPosition =
      std::uint64_t{localHeaderOffset} + kLocalHeaderSize + nameLength;
  const std::uint64_t dataStart = extraPosition + extraLength;
  // The limit applies to the position in the file, archiveStart included, while *info leaves
  // archiveStart out. Passing it makes both narrowing casts lossless. A failed test leaves *info
  // untouched.
  if (dataStart + archiveStart > kMaxPosition) return CUR_IO_ERROR;
  info->extraPosition = static_cast<std::uint32_t>(extraPosition);
  info->extraLength = extraLength;
  info->dataStart = static_cast<std::uint32_t>(dataStart);
  return CUR_OK;
}

CursorStatus cursorTestLocalHeader(DirectoryCursor& cursor, LocalHeaderInfo* info) {
  if (!cursor.currentValid) return CUR_BAD_PARAMETER;
  std::uint8_t header[kLocalHeaderSize];
  const std::uint64_t at = std::uint64_t{cursor.localHeaderOffset} + cursor.archiveStart;
  if (sourceReadAt(cursor.source, at, header, kLocalHeaderSize) != CUR_OK) return CUR_IO_ERROR;
  return checkLocalHeader(header, cursor.current, cursor.localHeaderOffset, cursor.archiveStart,
                          info);
}

}  // namespace unzip
