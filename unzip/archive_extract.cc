// archiveExtractEntry: the kind dispatch, and extraction to a named file or
// onto a caller's handle in 16,384-byte pieces; archiveWriteEntry, the same
// for a named file from bytes inflated elsewhere, in larger writes.
#include <algorithm>
#include <cstring>

#include "unzip/archive_reader.h"
#include "unzip/entry_stream.h"
#include "unzip/extract_ahead.h"
#include "unzip/extract_memory.h"
#include "unzip/root_paths.h"

namespace unzip {
namespace {

bool isIndexInRange(const ArchiveReader& reader, std::int32_t index) {
  return index >= 0 && static_cast<std::uint32_t>(index) < reader.cursor->entryCount;
}

// Copies the open entry stream to `output`. True when every byte of the
// entry arrived, matched its CRC-32 and was written whole.
bool copyEntry(ArchiveReader& reader, port::FileHandle output) {
  DirectoryCursor& cursor = *reader.cursor;
  bool ok = true;
  for (;;) {
    const std::uint8_t* piece = nullptr;
    const std::int32_t got = streamReadPiece(cursor, reader.piece, kOutputPieceSize, &piece);
    if (got == 0) break;
    if (got < 0) {
      ok = false;
      break;
    }
    std::uint32_t written = 0;
    const auto size = static_cast<std::uint32_t>(got);
    if (!port::current().write(output, piece, size, &written) || written != size) {
      ok = false;
      break;
    }
  }
  const bool crcMatches = streamCheckCrc(cursor) == CUR_OK;
  streamClose(cursor);
  return ok && crcMatches;
}

// Stamps the entry's known times on a disk file; unknown (0) times are left.
void stampTimes(port::FileHandle output, const ArchiveEntry& entry) {
  port::Port& os = port::current();
  if (!os.isDiskFile(output)) return;
  const port::FileTime* creation = entry.creationTime != 0 ? &entry.creationTime : nullptr;
  const port::FileTime* access = entry.accessTime != 0 ? &entry.accessTime : nullptr;
  const port::FileTime* modification =
      entry.modificationTime != 0 ? &entry.modificationTime : nullptr;
  if (creation == nullptr && access == nullptr && modification == nullptr) return;
  os.setFileTimes(output, creation, access, modification);
}

// Creates the directories of a named target's directory part below the
// root directory, then the output file itself.
port::FileHandle createTarget(const ArchiveReader& reader, const char* target,
                              std::uint32_t attributes) {
  const std::ptrdiff_t directoryLength = directoryPartLength(target);
  if (directoryLength > 0 &&
      staysBelowRoot(target, static_cast<std::size_t>(directoryLength))) {
    createBelowRoot(reader.rootDirectory, target, static_cast<std::size_t>(directoryLength));
  }
  return port::current().createForWrite(target, attributes);
}

// Writes a file entry's data to a named target, or onto a caller's handle:
// `fill` writes them to the output and says whether all went well. The
// times are stamped after a fill that did.
template <typename Fill>
ArchiveResult writeFileEntry(ArchiveReader& reader, const ArchiveEntry& entry, void* target,
                             std::int32_t kind, Fill fill) {
  port::FileHandle output = port::kInvalidHandle;
  if (kind == KIND_FILE_NAME) {
    const auto* name = static_cast<const char*>(target);
    if (std::strlen(name) >= port::kMaxPath) return ARC_FILE_OPEN_FAILED;
    output = createTarget(reader, name, entry.attributes);
    if (output == port::kInvalidHandle) return ARC_FILE_OPEN_FAILED;
  } else {
    output = *static_cast<const port::FileHandle*>(target);
  }
  const bool copied = fill(output);
  if (copied) stampTimes(output, entry);
  if (kind == KIND_FILE_NAME) port::current().close(output);
  return copied ? ARC_OK : ARC_STREAM_FAILED;
}

ArchiveResult extractToHandleOrName(ArchiveReader& reader, std::int32_t index, void* target,
                                    std::int32_t kind) {
  closeOpenEntry(reader);
  if (!isIndexInRange(reader, index) || target == nullptr) return ARC_BAD_ARGUMENT;
  ArchiveEntry entry{};
  const ArchiveResult found = readEntryRecord(reader, index, &entry);
  if (found != ARC_OK) return found;

  if ((entry.attributes & port::kAttrDirectory) != 0) {
    const std::size_t length = std::strlen(entry.name);
    if (kind == KIND_FILE_NAME && staysBelowRoot(entry.name, length)) {
      createBelowRoot(reader.rootDirectory, entry.name, length);
    }
    return ARC_OK;
  }
  return writeFileEntry(reader, entry, target, kind, [&](port::FileHandle output) {
    // Opened after the output exists: a stream that cannot open fails the
    // first read, leaving an empty output file.
    streamOpen(*reader.cursor);
    return copyEntry(reader, output);
  });
}

// Writes `size` bytes at most `chunk` at a time: true when all were
// written; otherwise *at is where the file stands (the bytes written).
bool writeInChunks(port::FileHandle output, const std::uint8_t* data, std::uint32_t size,
                   std::uint32_t chunk, std::uint32_t* at) {
  while (*at < size) {
    const std::uint32_t wanted = std::min(size - *at, chunk);
    std::uint32_t written = 0;
    const bool ok = port::current().write(output, data + *at, wanted, &written);
    *at += written < wanted ? written : wanted;
    if (!ok || written != wanted) return false;
  }
  return true;
}

// Writes inflated bytes in large writes; from a write that fails or comes
// short on, in the pieces the stream would hand out, so that the file
// stops where the pieces' writes would have stopped it.
bool writeInflated(port::FileHandle output, const std::uint8_t* data, std::uint32_t size) {
  std::uint32_t at = 0;
  return writeInChunks(output, data, size, kWriteChunk, &at) ||
         writeInChunks(output, data, size, kOutputPieceSize, &at);
}

}  // namespace

ArchiveResult archiveExtractEntry(ArchiveHandle* handle, std::int32_t index, void* target,
                                  std::uint32_t length, std::int32_t kind) {
  const ArchiveResult check = checkHandle(handle);
  if (check != ARC_OK) return finishWith(check);
  ArchiveReader& reader = *handle->reader;
  switch (kind) {
    case KIND_HANDLE:
    case KIND_FILE_NAME:
      return finishWith(extractToHandleOrName(reader, index, target, kind));
    case KIND_MEMORY:
      return finishWith(extractToMemory(reader, index, target, length));
    default:
      return finishWith(ARC_BAD_ARGUMENT);
  }
}

ArchiveResult archiveWriteEntry(ArchiveHandle* handle, std::int32_t index, const char* target,
                                const std::uint8_t* data, std::uint32_t size) {
  const ArchiveResult check = checkHandle(handle);
  if (check != ARC_OK) return finishWith(check);
  ArchiveReader& reader = *handle->reader;
  closeOpenEntry(reader);
  if (!isIndexInRange(reader, index) || target == nullptr) return finishWith(ARC_BAD_ARGUMENT);
  ArchiveEntry entry{};
  const ArchiveResult found = readEntryRecord(reader, index, &entry);
  if (found != ARC_OK) return finishWith(found);
  if ((entry.attributes & port::kAttrDirectory) != 0 || entry.uncompressedSize != size ||
      (data == nullptr && size != 0)) {
    return finishWith(ARC_BAD_ARGUMENT);
  }
  return finishWith(writeFileEntry(reader, entry, const_cast<char*>(target), KIND_FILE_NAME,
                                   [&](port::FileHandle output) {
                                     return writeInflated(output, data, size);
                                   }));
}

}  // namespace unzip
