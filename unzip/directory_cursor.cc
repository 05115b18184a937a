// The directory cursor: reading the end record, then the central directory
// one record at a time, forward only (going back restarts from the first).
#include "unzip/directory_cursor.h"

#include <cstring>
#include <new>

#include "port/little_endian.h"
#include "unzip/end_record.h"
#include "unzip/entry_stream.h"
#include "unzip/zip_layout.h"

namespace unzip {
namespace {

using port::le16At;
using port::le32At;

using namespace zip;

// Reads the end record at the cursor's end record position into the cursor.
CursorStatus readEndRecord(DirectoryCursor& cursor) {
  ByteSource& source = cursor.source;
  std::uint8_t record[kEndRecordSize];
  if (sourceReadAt(source, cursor.endRecordPosition, record, kEndRecordSize) != CUR_OK) {
    return CUR_IO_ERROR;
  }
  const std::uint16_t thisDisk = le16At(record + end::kThisDisk);
  const std::uint16_t directoryDisk = le16At(record + end::kDirectoryDisk);
  const std::uint16_t entriesOnDisk = le16At(record + end::kEntriesOnDisk);
  const std::uint16_t totalEntries = le16At(record + end::kTotalEntries);
  cursor.directorySize = le32At(record + end::kDirectorySize);
  cursor.directoryOffset = le32At(record + end::kDirectoryOffset);
  cursor.commentLength = le16At(record + end::kCommentLength);
  // Only single-disk archives pass. The figures already stored in the cursor do not matter on
  // failure, since cursorOpen then discards it.
  if (totalEntries != entriesOnDisk || thisDisk != 0 || directoryDisk != 0) {
    return CUR_BAD_ARCHIVE;
  }
  cursor.entryCount = totalEntries;
  // The directory must end where the end record begins or before it.
  const std::uint64_t endAt = std::uint64_t{cursor.endRecordPosition} + source.origin;
  // Summed in 64 bits, because two 32-bit figures from the file could wrap and slip past the test
  // below.
  const std::uint64_t directoryEnd = std::uint64_t{cursor.directoryOffset} + cursor.directorySize;
  if (endAt < directoryEnd) return CUR_BAD_ARCHIVE;
  // Stored offsets count from the archive's own start, which may lie further into the source. With
  // the end record at 1500, a directory offset of 1000 and a size of 300, archiveStart is 200, and
  // the directory is read at 1200.
  cursor.archiveStart = static_cast<std::uint32_t>(endAt - directoryEnd);
  // archiveStart now includes the origin, so leaving it set would add it twice to later positions.
  source.origin = 0;
  return CUR_OK;
}

// Reads the central record at the current position; its fields become the
// current record only when the read succeeds.
CursorStatus readCentralRecord(DirectoryCursor& cursor) {
  std::uint8_t fixed[kCentralHeaderSize];
  const std::uint64_t at = std::uint64_t{cursor.currentPosition} + cursor.archiveStart;
  if (sourceReadAt(cursor.source, at, fixed, kCentralHeaderSize) != CUR_OK) return CUR_IO_ERROR;
  if (le32At(fixed) != kCentralHeaderSignature) return CUR_BAD_ARCHIVE;
  CentralRecord record;
  record.versionMadeBy = le16At(fixed + central::kVersionMadeBy);
  record.versionNeeded = le16At(fixed + central::kVersionNeeded);
  record.flags = le16At(fixed + central::kFlags);
  record.method = le16At(fixed + central::kMethod);
  record.dosDateTime = le32At(fixed + central::kTime);
  record.crc = le32At(fixed + central::kCrc);
  record.compressedSize = le32At(fixed + central::kCompressedSize);
  record.uncompressedSize = le32At(fixed + central::kSize);
  record.nameLength = le16At(fixed + central::kNameLength);
  record.extraLength = le16At(fixed + central::kExtraLength);
  record.commentLength = le16At(fixed + central::kCommentLength);
  record.diskNumberStart = le16At(fixed + central::kDiskStart);
  record.internalAttributes = le16At(fixed + central::kInternalAttributes);
  record.externalAttributes = le32At(fixed + central::kExternalAttributes);
  char name[port::kMaxPath] = {};
  constexpr std::uint32_t kLongestKept = port::kMaxPath - 1;  // and the terminator
  // Only the copy is cut: a 300-byte name keeps 259 bytes here, while record.nameLength stays 300
  // so that cursorNext still steps over the whole name.
  const std::uint32_t kept = record.nameLength < kLongestKept ? record.nameLength : kLongestKept;
  // Relies on the read above having left the source just past the fixed fields, where the name
  // begins.
  if (sourceRead(cursor.source, name, kept) != kept) return CUR_IO_ERROR;
  // Nothing in the cursor changes before this point, so a failed read leaves the previous entry's
  // fields in place; currentValid tells whether they belong to the current position.
  cursor.current = record;
  std::memcpy(cursor.currentName, name, sizeof name);
  cursor.localHeaderOffset = le32At(fixed + central::kLocalOffset);
  return CUR_OK;
}

CursorStatus readCurrent(DirectoryCursor& cursor) {
  const CursorStatus status = readCentralRecord(cursor);
  cursor.currentValid = status == CUR_OK;
  return status;
}

}  // namespace

CursorStatus cursorOpen(ByteSource& source, DirectoryCursor** cursor) {
  *cursor = nullptr;
  auto* opened = new (std::nothrow) DirectoryCursor;
  if (opened == nullptr) {
    sourceClose(source);
    return CUR_OUT_OF_MEMORY;
  }
  // The handle value is copied, so from here the cursor closes it and the caller must not.
  opened->source = source;
  bool readFailed = false;
  opened->endRecordPosition = findEndRecord(opened->source, &readFailed);
  CursorStatus status = CUR_BAD_ARCHIVE;
  // Position 0 stands for both "not found" and "could not read"; readFailed separates them.
  if (opened->endRecordPosition == 0) {
    if (readFailed) status = CUR_IO_ERROR;
  } else {
    status = readEndRecord(*opened);
  }
  if (status != CUR_OK) {
    cursorClose(opened);
    return status;
  }
  // The status is dropped on purpose: an archive with no entries or a bad first record still
  // opens, with currentValid false if the read failed.
  cursorFirst(*opened);
  *cursor = opened;
  return CUR_OK;
}

void cursorClose(DirectoryCursor* cursor) {
  if (cursor == nullptr) return;
  // Must come before the delete, since the stream is reached through the cursor and points into
  // its source and inflate buffers.
  streamClose(*cursor);
  sourceClose(cursor->source);
  delete cursor;
}

CursorStatus cursorFirst(DirectoryCursor& cursor) {
  cursor.currentPosition = cursor.directoryOffset;
  cursor.currentNumber = 0;
  return readCurrent(cursor);
}

CursorStatus cursorNext(DirectoryCursor& cursor) {
  // Adding 1 on the left keeps an entryCount of 0 from wrapping, as entryCount - 1 would. With 3
  // entries, number 2 is the last, since 2 + 1 >= 3.
  if (!cursor.currentValid || cursor.currentNumber + 1 >= cursor.entryCount) {
    return CUR_END_OF_LIST;
  }
  const CentralRecord& record = cursor.current;
  // Records have no index, so the next one is found from this one's lengths. From position 1000, a
  // 46-byte header, an 8-byte name and a 4-byte extra field lead to 1058.
  const std::uint64_t next = std::uint64_t{cursor.currentPosition} + kCentralHeaderSize +
                             record.nameLength + record.extraLength + record.commentLength;
  if (next > kMaxPosition) {
    cursor.currentValid = false;
    return CUR_IO_ERROR;
  }
  // Position and number advance before the read, so after a failure the cursor stands on the
  // unreadable record and a further cursorNext gives CUR_END_OF_LIST.
  cursor.currentPosition = static_cast<std::uint32_t>(next);
  cursor.currentNumber += 1;
  return readCurrent(cursor);
}

CursorStatus cursorMoveTo(DirectoryCursor& cursor, std::uint32_t index) {
  // Going back means starting over, and so does asking again for a current record that failed.
  // From a valid entry 5, index 7 takes two steps, while index 3 rereads the first record and
  // takes three.
  if (index < cursor.currentNumber || (index == cursor.currentNumber && !cursor.currentValid)) {
    const CursorStatus status = cursorFirst(cursor);
    if (status != CUR_OK) return status;
  }
  while (cursor.currentNumber < index) {
    const CursorStatus status = cursorNext(cursor);
    if (status != CUR_OK) return status;
  }
  return cursor.currentValid ? CUR_OK : CUR_BAD_ARCHIVE;
}

}  // namespace unzip
