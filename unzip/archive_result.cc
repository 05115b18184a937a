// The process-wide last result, the codes' names and the handle check.
#include "unzip/archive_reader.h"
#include "unzip/entry_stream.h"

namespace unzip {
namespace {

// Gives operations one result code for the whole process, which finishWith overwrites on success
// as well as on failure, along with the codes' names, a handle check and the closing of an entry
// stream.
ArchiveResult lastResult = ARC_OK;

}  // namespace

ArchiveResult finishWith(ArchiveResult result) {
  lastResult = result;
  return result;
}

ArchiveResult archiveLastResult() { return lastResult; }

const char* archiveResultName(ArchiveResult code) {
  switch (code) {
    case ARC_OK: return "ARC_OK";
    case ARC_HANDLE_COPY_FAILED: return "ARC_HANDLE_COPY_FAILED";
    case ARC_FILE_OPEN_FAILED: return "ARC_FILE_OPEN_FAILED";
    case ARC_STREAM_FAILED: return "ARC_STREAM_FAILED";
    case ARC_MORE_DATA: return "ARC_MORE_DATA";
    case ARC_ENTRY_CORRUPT: return "ARC_ENTRY_CORRUPT";
    case ARC_READ_FAILED: return "ARC_READ_FAILED";
    case ARC_BAD_ARGUMENT: return "ARC_BAD_ARGUMENT";
    case ARC_WRONG_HANDLE: return "ARC_WRONG_HANDLE";
    case ARC_NOT_SEEKABLE: return "ARC_NOT_SEEKABLE";
    case ARC_INFLATE_FAILED: return "ARC_INFLATE_FAILED";
    // A code outside the list gives null, so a caller must test the result before printing it.
    default: return nullptr;
  }
}

ArchiveResult checkHandle(const ArchiveHandle* handle) {
  if (handle == nullptr) return ARC_BAD_ARGUMENT;
  // A handle with the right tag but no reader also counts as the wrong kind.
  if (handle->kind != kReaderHandleTag || handle->reader == nullptr) return ARC_WRONG_HANDLE;
  return ARC_OK;
}

void closeOpenEntry(ArchiveReader& reader) {
  // Needs a cursor but not an open stream: streamClose returns at once when there is none.
  streamClose(*reader.cursor);
  reader.openIndex = -1;
}

}  // namespace unzip
