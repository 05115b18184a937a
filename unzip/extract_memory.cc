// Extraction into memory: the entry stays open between calls (the open
// index) until it is finished or fails, or another call closes it.
#include "unzip/extract_memory.h"

#include "unzip/entry_stream.h"

namespace unzip {

ArchiveResult extractToMemory(ArchiveReader& reader, std::int32_t index, void* buffer,
                              std::uint32_t length) {
  DirectoryCursor& cursor = *reader.cursor;
  if (index != reader.openIndex || cursor.stream == nullptr) {
    closeOpenEntry(reader);
    if (index < 0 || static_cast<std::uint32_t>(index) >= cursor.entryCount) {
      return ARC_BAD_ARGUMENT;
    }
  }
  // A zero-length piece could never finish the entry.
  if (buffer == nullptr || length == 0) return ARC_BAD_ARGUMENT;
  if (reader.openIndex == -1) {
    if (cursorMoveTo(cursor, static_cast<std::uint32_t>(index)) != CUR_OK) {
      return ARC_INFLATE_FAILED;
    }
    streamOpen(cursor);
    reader.openIndex = index;
  }
  const std::int32_t got = streamRead(cursor, buffer, length);
  if (got > 0) return ARC_MORE_DATA;
  const bool crcMatches = streamCheckCrc(cursor) == CUR_OK;
  streamClose(cursor);
  reader.openIndex = -1;
  return got == 0 && crcMatches ? ARC_OK : ARC_INFLATE_FAILED;
}

}  // namespace unzip
