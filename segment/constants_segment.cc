// Walks a constants segment in place (see constants_segment.h).
#include "segment/constants_segment.h"

#include <cstring>

namespace segment {
namespace {

inline constexpr std::uint32_t kTextCount = 10;
inline constexpr std::uint32_t kDoubleSize = 8;

}  // namespace

bool parseConstantsSegmentPrefix(const std::uint8_t* start, std::uint32_t length,
                                 SetupConstants* constants, std::uint32_t* segmentLength) {
  // The pointers stand in stored order, because the walk hands each text found to the next one; a
  // changed order would still parse but mix up the names.
  const char** texts[kTextCount] = {
      &constants->folderDialogTitle,  &constants->emptyText,
      &constants->preferredDirectory, &constants->fallbackParent,
      &constants->fallbackDirectory,  &constants->shortcutFileSuffix,
      &constants->programSuffix,      &constants->separator,
      &constants->shortcutDescription, &constants->archiveFileSuffix,
  };
  std::uint32_t offset = 0;
  for (const char** text : texts) {
    // The offset never passes length, so the subtraction cannot wrap; at the very end memchr
    // searches zero bytes, finds nothing and the parse fails.
    const void* nul = std::memchr(start + offset, 0, length - offset);
    if (nul == nullptr) return false;  // a text runs off the end
    *text = reinterpret_cast<const char*>(start + offset);
    offset = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(nul) - start) + 1;
  }
  // Room for the head and the double is proved first, so reading the head stays in bounds and rest
  // below cannot wrap.
  if (length - offset < kByteBlockHeadSize + kDoubleSize) return false;
  if (!readByteBlock(start + offset, &constants->archive)) return false;
  constants->payloadArchive = start + offset;
  const std::uint32_t rest = length - offset - kByteBlockHeadSize - kDoubleSize;
  const auto count = static_cast<std::uint32_t>(constants->archive.count);
  // With 30 bytes left after the texts, rest is 14: a count of 14 passes and 15 fails.
  if (count > rest) return false;
  const std::uint32_t end = offset + kByteBlockHeadSize + count + kDoubleSize;
  // Copied bytewise, since the unpadded items before it can leave the double unaligned.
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
