// The local header test: a local header must agree with its central record
// before its extra field or data are trusted.
#include "unzip/local_header.h"

#include "unzip/little_endian.h"

namespace unzip {
namespace {

constexpr std::uint32_t kLocalHeaderSize = 30;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kFlagDataDescriptor = 0x0008;

}  // namespace

CursorStatus cursorTestLocalHeader(DirectoryCursor& cursor, LocalHeaderInfo* info) {
  if (!cursor.currentValid) return CUR_BAD_PARAMETER;
  const CentralRecord& central = cursor.current;
  std::uint8_t header[kLocalHeaderSize];
  const std::uint64_t at = std::uint64_t{cursor.localHeaderOffset} + cursor.archiveStart;
  if (sourceReadAt(cursor.source, at, header, kLocalHeaderSize) != CUR_OK) return CUR_IO_ERROR;

  if (le32At(header) != kLocalSignature) return CUR_BAD_ARCHIVE;
  const std::uint16_t flags = le16At(header + 6);
  const std::uint16_t method = le16At(header + 8);
  if (method != central.method || (method != 0 && method != 8)) return CUR_BAD_ARCHIVE;
  if ((flags & kFlagDataDescriptor) == 0 &&
      (le32At(header + 14) != central.crc || le32At(header + 18) != central.compressedSize ||
       le32At(header + 22) != central.uncompressedSize)) {
    return CUR_BAD_ARCHIVE;
  }
  const std::uint16_t nameLength = le16At(header + 26);
  if (nameLength != central.nameLength) return CUR_BAD_ARCHIVE;
  const std::uint16_t extraLength = le16At(header + 28);

  const std::uint64_t extraPosition =
      std::uint64_t{cursor.localHeaderOffset} + kLocalHeaderSize + nameLength;
  const std::uint64_t dataStart = extraPosition + extraLength;
  if (dataStart + cursor.archiveStart > kMaxPosition) return CUR_IO_ERROR;
  info->extraPosition = static_cast<std::uint32_t>(extraPosition);
  info->extraLength = extraLength;
  info->dataStart = static_cast<std::uint32_t>(dataStart);
  return CUR_OK;
}

}  // namespace unzip
