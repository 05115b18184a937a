#include "app/flow/install_size.h"

#include "unzip/little_endian.h"
#include "unzip/zip_layout.h"

namespace app::flow {

std::uint64_t bytesNeededToInstall(const payload::ByteBlockView& archive) {
  using namespace unzip::zip;
  using unzip::le16At;
  using unzip::le32At;
  const std::uint64_t length = static_cast<std::uint64_t>(archive.count);
  std::uint64_t needed = onDisk(length);
  if (length < kEndRecordSize) return needed;
  const std::uint8_t* end = archive.bytes + length - kEndRecordSize;  // no archive comment
  if (le32At(end) != kEndRecordSignature) return needed;
  const std::uint64_t entries = le16At(end + end::kTotalEntries);
  const std::uint64_t offset = le32At(end + end::kDirectoryOffset);
  const std::uint64_t size = le32At(end + end::kDirectorySize);
  if (offset + size > length - kEndRecordSize) return needed;
  std::uint64_t at = offset;
  for (std::uint64_t i = 0; i < entries; ++i) {
    if (at + kCentralHeaderSize > offset + size) break;
    const std::uint8_t* record = archive.bytes + at;
    if (le32At(record) != kCentralHeaderSignature) break;
    const std::uint32_t attributes = le32At(record + central::kExternalAttributes);
    const std::uint64_t entrySize = le32At(record + central::kSize);
    needed += (attributes & kExternalDirectory) != 0 ? onDisk(1) : onDisk(entrySize);
    at += kCentralHeaderSize + le16At(record + central::kNameLength) +
          le16At(record + central::kExtraLength) + le16At(record + central::kCommentLength);
  }
  return needed;
}

}  // namespace app::flow
