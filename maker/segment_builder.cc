// Makes a constants segment (see segment_builder.h).
#include "maker/segment_builder.h"

#include <cstring>
#include <limits>

#include "maker/flow_texts_and_defaults.h"

namespace maker {
namespace {

void appendLe32(std::string* bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) bytes->push_back(static_cast<char>(value >> shift));
}

}  // namespace

bool buildConstantsSegment(std::span<const std::uint8_t> archive, std::string* segment,
                           std::string* reason) {
  if (archive.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    *reason = "the archive has " + std::to_string(archive.size()) +
              " bytes; the setup program carries fewer than 2^31";
    return false;
  }
  segment->clear();
  for (const char* text : flow_texts_and_defaults::kTexts) segment->append(text, std::strlen(text) + 1);
  appendLe32(segment, 1);  // dimension count
  appendLe32(segment, static_cast<std::uint32_t>(archive.size()));
  segment->append(reinterpret_cast<const char*>(archive.data()), archive.size());
  static_assert(sizeof kProgressStep == 8 && std::numeric_limits<double>::is_iec559);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &kProgressStep, sizeof bits);
  appendLe32(segment, static_cast<std::uint32_t>(bits));
  appendLe32(segment, static_cast<std::uint32_t>(bits >> 32));
  return true;
}

}  // namespace maker
