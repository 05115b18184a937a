// The list of entries to inflate ahead, read on a cursor of its own that
// shares the handle's source: it takes the source's state (the handle and
// its known position) from the handle's cursor and gives it back after, so
// both know where the handle is. Reading an entry's data and inflating it
// whole.
#include "unzip/extract_ahead.h"

#include <libdeflate.h>

#include <new>

#include "unzip/archive_reader.h"
#include "unzip/entry_record.h"
#include "unzip/local_header.h"
#include "unzip/whole_inflate.h"
#include "unzip/zip_layout.h"

namespace unzip {
namespace {

bool worthInflatingAhead(const CentralRecord& record) {
  const bool directory = (mapAttributes(record.externalAttributes) & port::kAttrDirectory) != 0;
  return !directory && record.method == zip::kMethodDeflated && record.compressedSize != 0 &&
         record.uncompressedSize != 0;
}

}  // namespace

bool AheadList::read(ArchiveHandle* handle) {
  if (checkHandle(handle) != ARC_OK) return false;
  DirectoryCursor& owner = *handle->reader->cursor;
  entries_.reset(new (std::nothrow) AheadEntry[owner.entryCount == 0 ? 1 : owner.entryCount]);
  if (entries_ == nullptr) return false;
  // The walk needs the directory's place and count; the borrowed source is
  // given back below, never closed from here.
  DirectoryCursor walk;
  walk.entryCount = owner.entryCount;
  walk.archiveStart = owner.archiveStart;
  walk.directoryOffset = owner.directoryOffset;
  walk.source = owner.source;
  for (CursorStatus status = cursorFirst(walk); status == CUR_OK; status = cursorNext(walk)) {
    if (!worthInflatingAhead(walk.current)) continue;
    AheadEntry& entry = entries_[count_++];
    entry.index = static_cast<std::int32_t>(walk.currentNumber);
    entry.record = walk.current;
    entry.localHeaderOffset = walk.localHeaderOffset;
    entry.archiveStart = walk.archiveStart;
  }
  owner.source = walk.source;
  walk.source.handle = port::kInvalidHandle;
  return true;
}

bool aheadReadData(port::PositionedFile& file, const AheadEntry& entry, std::uint8_t* data) {
  std::uint8_t header[zip::kLocalHeaderSize];
  LocalHeaderInfo local{};
  const std::uint64_t headerAt = std::uint64_t{entry.localHeaderOffset} + entry.archiveStart;
  if (!file.readAt(headerAt, header, zip::kLocalHeaderSize) ||
      checkLocalHeader(header, entry.record, entry.localHeaderOffset, entry.archiveStart,
                       &local) != CUR_OK) {
    return false;
  }
  const std::uint64_t at = std::uint64_t{local.dataStart} + entry.archiveStart;
  const std::uint32_t compressed = entry.record.compressedSize;
  return at + compressed <= std::uint64_t{kMaxPosition} + 1 && file.readAt(at, data, compressed);
}

void WholeInflater::Free::operator()(libdeflate_decompressor* decompressor) const {
  libdeflate_free_decompressor(decompressor);
}

bool WholeInflater::inflate(const AheadEntry& entry, const std::uint8_t* data,
                            std::uint8_t* output) {
  if (decompressor_ == nullptr) decompressor_.reset(libdeflate_alloc_decompressor());
  return decompressor_ != nullptr &&
         wholeInflateMatches(decompressor_.get(), data, entry.record.compressedSize, output,
                             entry.record.uncompressedSize, entry.record.crc);
}

}  // namespace unzip
