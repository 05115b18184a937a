// Walks a constants segment in place (see constants_segment.h).
#include "segment/constants_segment.h"

#include <cstring>

namespace segment {
namespace {

inline constexpr std::uint32_t kTextCount = 10;
inline constexpr std::uint32_t kDoubleSize = 8;

}  // namespace

bool parseConstantsSegmentHead(const std::uint8_t* start, std::uint32_t available,
                               std::uint32_t length, SetupConstants* constants,
                               std::uint32_t* archiveOffset) {
  const char** texts[kTextCount] = {
      &constants->folderDialogTitle,  &constants->emptyText,
      &constants->preferredDirectory, &constants->fallbackParent,
      &constants->fallbackDirectory,  &constants->shortcutFileSuffix,
      &constants->programSuffix,      &constants->separator,
      &constants->shortcutDescription, &constants->archiveFileSuffix,
  };
  if (available > length) available = length;
  std::uint32_t offset = 0;
  for (const char** text : texts) {
    const void* nul = std::memchr(start + offset, 0, available - offset);
    if (nul == nullptr) return false;  // a text runs off the end
    *text = reinterpret_cast<const char*>(start + offset);
    offset = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(nul) - start) + 1;
  }
  if (available - offset < kByteBlockHeadSize) return false;
  if (length - offset < kByteBlockHeadSize + kDoubleSize) return false;
  if (!readByteBlock(start + offset, &constants->archive)) return false;
  constants->payloadArchive = start + offset;
  const std::uint32_t rest = length - offset - kByteBlockHeadSize - kDoubleSize;
  if (static_cast<std::uint32_t>(constants->archive.count) > rest) return false;
  *archiveOffset = offset + kByteBlockHeadSize;
  return true;
}

bool parseConstantsSegmentPrefix(const std::uint8_t* start, std::uint32_t length,
                                 SetupConstants* constants, std::uint32_t* segmentLength) {
  std::uint32_t archiveOffset = 0;
  if (!parseConstantsSegmentHead(start, length, length, constants, &archiveOffset)) return false;
  const std::uint32_t end = archiveOffset + static_cast<std::uint32_t>(constants->archive.count) + kDoubleSize;
  std::memcpy(&constants->progressStep, start + end - kDoubleSize, kDoubleSize);
  *segmentLength = end;
  return true;
}

bool parseConstantsSegment(const std::uint8_t* start, std::uint32_t length,
                           SetupConstants* constants) {
  std::uint32_t segmentLength = 0;
  return parseConstantsSegmentPrefix(start, length, constants, &segmentLength) &&
         segmentLength == length;
}

}  // namespace segment
