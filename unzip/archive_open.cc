// Opening and closing an archive: the byte source of each kind, the root
// directory, the directory cursor over the source, and the handle.
#include <cstring>
#include <new>

#include "unzip/archive_reader.h"

namespace unzip {
namespace {

// The current directory followed by '\', or the empty text when it does not
// fit (paths are then taken as relative to the current directory as it is).
void fixRootDirectory(char (&root)[port::kMaxPath]) {
  root[0] = '\0';
  const std::uint32_t length = port::current().currentDirectory(root, port::kMaxPath);
  if (length == 0 || length + 2 > port::kMaxPath) {
    root[0] = '\0';
    return;
  }
  root[length] = '\\';
  root[length + 1] = '\0';
}

// Fills a handle source over an open handle the source now owns.
void adoptHandle(ByteSource& source, port::FileHandle handle) {
  port::Port& os = port::current();
  source.isHandle = true;
  source.handle = handle;
  source.canSeek = os.isDiskFile(handle);
  std::uint32_t position = 0;
  source.origin = os.seek(handle, 0, port::SeekOrigin::kCurrent, &position) ? position : 0;
}

ArchiveResult openSource(const void* from, std::uint32_t length, std::int32_t kind,
                         ByteSource& source) {
  port::Port& os = port::current();
  switch (kind) {
    case KIND_HANDLE: {
      if (from == nullptr) return ARC_BAD_ARGUMENT;
      const port::FileHandle callers = *static_cast<const port::FileHandle*>(from);
      if (!os.isDiskFile(callers)) return ARC_NOT_SEEKABLE;
      const port::FileHandle copy = os.duplicate(callers);
      if (copy == port::kInvalidHandle) return ARC_HANDLE_COPY_FAILED;
      adoptHandle(source, copy);
      return ARC_OK;
    }
    case KIND_FILE_NAME: {
      if (from == nullptr) return ARC_BAD_ARGUMENT;
      const port::FileHandle opened = os.openForRead(static_cast<const char*>(from));
      if (opened == port::kInvalidHandle) return ARC_FILE_OPEN_FAILED;
      adoptHandle(source, opened);
      source.positionIsPrivate = true;  // no one else holds this handle
      return ARC_OK;
    }
    case KIND_MEMORY:
      if ((from == nullptr && length != 0) || length > kMaxPosition) return ARC_BAD_ARGUMENT;
      source.block = static_cast<const std::uint8_t*>(from);
      source.blockLength = length;
      source.canSeek = true;
      return ARC_OK;
    default:
      return ARC_BAD_ARGUMENT;
  }
}

}  // namespace

ArchiveHandle* archiveOpen(const void* source, std::uint32_t length, std::int32_t kind) {
  auto* reader = new (std::nothrow) ArchiveReader;
  auto* handle = new (std::nothrow) ArchiveHandle{kReaderHandleTag, reader};
  if (reader == nullptr || handle == nullptr) {
    delete reader;
    delete handle;
    finishWith(ARC_READ_FAILED);
    return nullptr;
  }
  fixRootDirectory(reader->rootDirectory);
  ByteSource bytes;
  ArchiveResult result = openSource(source, length, kind, bytes);
  if (result == ARC_OK) {
    const CursorStatus status = cursorOpen(bytes, &reader->cursor);
    if (status != CUR_OK) result = status == CUR_IO_ERROR ? ARC_READ_FAILED : ARC_ENTRY_CORRUPT;
  }
  if (result != ARC_OK) {
    delete reader;
    delete handle;
    finishWith(result);
    return nullptr;
  }
  finishWith(ARC_OK);
  return handle;
}

ArchiveResult archiveClose(ArchiveHandle* handle) {
  const ArchiveResult check = checkHandle(handle);
  if (check != ARC_OK) return finishWith(check);
  cursorClose(handle->reader->cursor);
  delete handle->reader;
  handle->kind = 0;
  handle->reader = nullptr;
  delete handle;
  return finishWith(ARC_OK);
}

}  // namespace unzip
