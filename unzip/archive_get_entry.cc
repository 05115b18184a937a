// archiveGetEntry, and the entry record it builds from the central record
// and the local extra field (shared with extraction).
#include <cstring>

#include "unzip/archive_reader.h"
#include "unzip/entry_record.h"
#include "unzip/local_header.h"

namespace unzip {

// Builds an entry's record by moving the directory cursor to it, checking its name and local
// header, then merging central record fields with times from the local extra field. The last
// record built is cached in the reader. archiveGetEntry validates the arguments and stores the
// result code; readEntryRecord does neither, so its callers must check the index first.
ArchiveResult readEntryRecord(ArchiveReader& reader, std::int32_t index, ArchiveEntry* entry) {
  DirectoryCursor& cursor = *reader.cursor;
  // The cursor moves even when the cache will answer, because extraction opens its stream from the
  // cursor's current entry.
  if (cursorMoveTo(cursor, static_cast<std::uint32_t>(index)) != CUR_OK) return ARC_ENTRY_CORRUPT;
  if (index == reader.cachedIndex) {
    *entry = reader.cachedEntry;
    return ARC_OK;
  }
  const CentralRecord& record = cursor.current;
  // A longer name, or one holding a NUL byte, would be cut into a different
  // name.
  if (record.nameLength >= port::kMaxPath) return ARC_ENTRY_CORRUPT;
  if (std::memchr(cursor.currentName, 0, record.nameLength) != nullptr) return ARC_ENTRY_CORRUPT;
  LocalHeaderInfo local{};
  if (cursorTestLocalHeader(cursor, &local) != CUR_OK) return ARC_ENTRY_CORRUPT;
  // Positions in the archive are relative to archiveStart: with 1000 bytes in front, extra
  // position 40 is read at 1040. The sum is made in 64 bits so it cannot wrap.
  if (sourceReadAt(cursor.source, std::uint64_t{local.extraPosition} + cursor.archiveStart,
                   reader.extra, local.extraLength) != CUR_OK) {
    return ARC_READ_FAILED;
  }

  ArchiveEntry filled{};
  filled.index = static_cast<std::int32_t>(cursor.currentNumber);
  std::memcpy(filled.name, cursor.currentName, sizeof filled.name);
  filled.attributes = mapAttributes(record.externalAttributes);
  filled.compressedSize = record.compressedSize;
  filled.uncompressedSize = record.uncompressedSize;
  EntryTimes times = dosTimes(record.dosDateTime);
  applyExtendedTimestamp(reader.extra, local.extraLength, &times);
  filled.modificationTime = times.modification;
  filled.accessTime = times.access;
  filled.creationTime = times.creation;

  // Cached only after every check has passed, so a failed entry is read again on the next request.
  reader.cachedEntry = filled;
  reader.cachedIndex = index;
  *entry = filled;
  return ARC_OK;
}

ArchiveResult archiveGetEntry(ArchiveHandle* handle, std::int32_t index, ArchiveEntry* entry) {
  const ArchiveResult check = checkHandle(handle);
  if (check != ARC_OK) return finishWith(check);
  ArchiveReader& reader = *handle->reader;
  const std::uint32_t count = reader.cursor->entryCount;
  if (entry == nullptr || index < -1 || (index >= 0 && static_cast<std::uint32_t>(index) >= count)) {
    return finishWith(ARC_BAD_ARGUMENT);
  }
  // Runs after the argument check, so a refused call leaves a piece-by-piece extraction in
  // progress.
  closeOpenEntry(reader);
  if (index == -1) {
    *entry = ArchiveEntry{};
    entry->index = static_cast<std::int32_t>(count);
    return finishWith(ARC_OK);
  }
  return finishWith(readEntryRecord(reader, index, entry));
}

}  // namespace unzip
