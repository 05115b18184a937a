#include "app/flow/install_size.h"

#include "payload/zip_layout.h"

namespace app::flow {

std::uint64_t bytesNeededToInstall(const payload::ByteBlockView& archive) {
  using namespace payload;
  const std::uint64_t length = static_cast<std::uint64_t>(archive.count);
  std::uint64_t needed = onDisk(length);
  if (length < kEndRecordSize) return needed;
  const std::uint8_t* end = archive.bytes + length - kEndRecordSize;  // no archive comment
  if (load32(end) != kEndRecordSignature) return needed;
  const std::uint64_t entries = load16(end + end::kTotalEntries);
  const std::uint64_t offset = load32(end + end::kDirectoryOffset);
  const std::uint64_t size = load32(end + end::kDirectorySize);
  if (offset + size > length - kEndRecordSize) return needed;
  std::uint64_t at = offset;
  for (std::uint64_t i = 0; i < entries; ++i) {
    if (at + kCentralHeaderSize > offset + size) break;
    const std::uint8_t* record = archive.bytes + at;
    if (load32(record) != kCentralHeaderSignature) break;
    const std::uint32_t attributes = load32(record + central::kExternalAttributes);
    const std::uint64_t entrySize = load32(record + central::kSize);
    needed += (attributes & kExternalDirectory) != 0 ? onDisk(1) : onDisk(entrySize);
    at += kCentralHeaderSize + load16(record + central::kNameLength) +
          load16(record + central::kExtraLength) + load16(record + central::kCommentLength);
  }
  return needed;
}

}  // namespace app::flow
