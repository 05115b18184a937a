// The end-record search: windows of 1,028 bytes walking back from the end,
// each overlapping the one after it by 4 bytes so that a signature
// straddling two windows is still seen.
#include "unzip/end_record.h"

#include <algorithm>

#include "port/little_endian.h"
#include "unzip/zip_layout.h"

namespace unzip {
namespace {

using port::le32At;

bool isEndSignature(const std::uint8_t* bytes) { return le32At(bytes) == zip::kEndRecordSignature; }

}  // namespace

std::uint32_t findEndRecord(ByteSource& source, bool* readFailed) {
  *readFailed = false;
  std::uint32_t end = 0;
  if (!sourceSeek(source, 0, port::SeekOrigin::kEnd, &end) || end < source.origin) {
    *readFailed = true;
    return 0;
  }
  const std::uint32_t size = end - source.origin;
  const std::uint32_t limit = std::min(size, kEndRecordSearchLimit);
  std::uint8_t window[kEndSearchWindow];
  std::uint32_t back = 4;
  while (back < limit) {
    back = std::min(back + 1024, limit);
    const std::uint32_t windowStart = size - back;
    const std::uint32_t windowLength = std::min(kEndSearchWindow, size - windowStart);
    if (sourceReadAt(source, windowStart, window, windowLength) != CUR_OK) {
      *readFailed = true;
      return 0;
    }
    for (std::uint32_t offset = windowLength - 4 + 1; offset-- > 0;) {
      if (isEndSignature(window + offset)) {
        const std::uint32_t position = windowStart + offset;
        if (position != 0) return position;
        break;
      }
    }
  }
  return 0;
}

}  // namespace unzip
