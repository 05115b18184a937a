// Reading entries' data ahead on a cursor of its own, and inflating it
// whole. The cursor shares the handle's source: before each step it takes
// the source's state (the handle and its known position) from the handle's
// cursor and gives it back after, so both know where the handle is.
#include "unzip/extract_ahead.h"

#include <libdeflate.h>

#include <new>

#include "unzip/archive_reader.h"
#include "unzip/entry_record.h"
#include "unzip/local_header.h"
#include "unzip/whole_inflate.h"
#include "unzip/zip_layout.h"

namespace unzip {

class AheadReader {
 public:
  DirectoryCursor* owner = nullptr;  // the handle's cursor, whose source this one borrows
  DirectoryCursor walk;              // this reader's own place in the directory
  bool started = false;              // walk is on a record (or has ended)
  bool ended = false;
  bool pending = false;              // walk's record was looked at, not yet passed
  bool pendingTested = false;        // and its local header found good
  LocalHeaderInfo pendingLocal{};
};

namespace {

// The borrowed source, in and out.
class BorrowedSource {
 public:
  explicit BorrowedSource(AheadReader& reader) : reader_(reader) {
    reader_.walk.source = reader_.owner->source;
  }
  ~BorrowedSource() {
    reader_.owner->source = reader_.walk.source;
    reader_.walk.source.handle = port::kInvalidHandle;  // never closed from here
  }
  BorrowedSource(const BorrowedSource&) = delete;
  BorrowedSource& operator=(const BorrowedSource&) = delete;

 private:
  AheadReader& reader_;
};

// Goes to the record aheadNext looks at: false at the end.
bool reachNext(AheadReader& reader) {
  if (reader.ended) return false;
  if (reader.pending) return true;
  const CursorStatus status = reader.started ? cursorNext(reader.walk) : cursorFirst(reader.walk);
  reader.started = true;
  if (status != CUR_OK) {
    reader.ended = true;
    return false;
  }
  reader.pending = true;
  reader.pendingTested = false;
  return true;
}

AheadStep readNext(AheadReader& reader, std::uint32_t largest, AheadBuffer buffer, void* context,
                   AheadEntry* entry) {
  if (!reachNext(reader)) return AheadStep::kEnd;
  DirectoryCursor& walk = reader.walk;
  const CentralRecord& record = walk.current;
  const std::uint64_t cost = std::uint64_t{record.compressedSize} + record.uncompressedSize;
  const bool directory = (mapAttributes(record.externalAttributes) & port::kAttrDirectory) != 0;
  if (directory || record.method != zip::kMethodDeflated || record.compressedSize == 0 ||
      record.uncompressedSize == 0 || cost > largest) {
    reader.pending = false;
    return AheadStep::kPassed;
  }
  if (!reader.pendingTested) {
    if (cursorTestLocalHeader(walk, &reader.pendingLocal) != CUR_OK) {
      reader.ended = true;
      return AheadStep::kEnd;
    }
    reader.pendingTested = true;
  }
  const std::uint64_t at = std::uint64_t{reader.pendingLocal.dataStart} + walk.archiveStart;
  if (at + record.compressedSize > std::uint64_t{kMaxPosition} + 1) {
    reader.pending = false;
    return AheadStep::kPassed;
  }
  std::uint8_t* data = buffer(context, record.compressedSize, record.uncompressedSize);
  if (data == nullptr) return AheadStep::kNoRoom;
  reader.pending = false;
  if (sourceReadAt(walk.source, at, data, record.compressedSize) != CUR_OK) {
    return AheadStep::kPassed;
  }
  entry->index = static_cast<std::int32_t>(walk.currentNumber);
  entry->compressedSize = record.compressedSize;
  entry->size = record.uncompressedSize;
  entry->crc = record.crc;
  entry->data = data;
  return AheadStep::kRead;
}

}  // namespace

AheadReader* aheadOpen(ArchiveHandle* handle) {
  if (checkHandle(handle) != ARC_OK) return nullptr;
  auto* reader = new (std::nothrow) AheadReader;
  if (reader == nullptr) return nullptr;
  const DirectoryCursor& owner = *handle->reader->cursor;
  reader->owner = handle->reader->cursor;
  DirectoryCursor& walk = reader->walk;
  walk.entryCount = owner.entryCount;
  walk.commentLength = owner.commentLength;
  walk.archiveStart = owner.archiveStart;
  walk.endRecordPosition = owner.endRecordPosition;
  walk.directorySize = owner.directorySize;
  walk.directoryOffset = owner.directoryOffset;
  walk.source.handle = port::kInvalidHandle;
  return reader;
}

AheadStep aheadNext(AheadReader* reader, std::uint32_t largest, AheadBuffer buffer, void* context,
                    AheadEntry* entry) {
  BorrowedSource borrowed(*reader);
  return readNext(*reader, largest, buffer, context, entry);
}

void aheadClose(AheadReader* reader) { delete reader; }

WholeInflater::~WholeInflater() {
  if (decompressor_ != nullptr) libdeflate_free_decompressor(decompressor_);
}

bool WholeInflater::inflate(const AheadEntry& entry, std::uint8_t* output) {
  if (decompressor_ == nullptr) decompressor_ = libdeflate_alloc_decompressor();
  return decompressor_ != nullptr && entry.data != nullptr &&
         wholeInflateVerified(decompressor_, entry.data, entry.compressedSize, output, entry.size,
                              entry.crc);
}

}  // namespace unzip
