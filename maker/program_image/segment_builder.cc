// Makes a constants segment (see segment_builder.h).
#include "maker/program_image/segment_builder.h"

#include <cstring>
#include <limits>

#include "maker/text/flow_texts_and_defaults.h"
#include "port/little_endian.h"

namespace maker {

FlowTexts defaultFlowTexts() {
  FlowTexts texts;
  static_assert(std::size(flow_texts_and_defaults::kTexts) == std::tuple_size_v<FlowTexts>);
  for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = flow_texts_and_defaults::kTexts[i];
  return texts;
}

bool constantsSegmentFrame(std::uint64_t archiveSize, SegmentFrame* frame, std::string* reason) {
  return constantsSegmentFrame(archiveSize, defaultFlowTexts(), frame, reason);
}

bool constantsSegmentFrame(std::uint64_t archiveSize, const FlowTexts& texts, SegmentFrame* frame,
                           std::string* reason) {
  if (archiveSize > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
    *reason = "the archive has " + std::to_string(archiveSize) +
              " bytes; the setup program carries fewer than 2^31";
    return false;
  }
  frame->head.clear();
  for (const std::string& text : texts) frame->head.append(text.c_str(), text.size() + 1);
  port::appendLe32(&frame->head, 1);  // dimension count
  port::appendLe32(&frame->head, static_cast<std::uint32_t>(archiveSize));
  static_assert(sizeof kProgressStep == 8 && std::numeric_limits<double>::is_iec559);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &kProgressStep, sizeof bits);
  frame->tail.clear();
  port::appendLe32(&frame->tail, static_cast<std::uint32_t>(bits));
  port::appendLe32(&frame->tail, static_cast<std::uint32_t>(bits >> 32));
  return true;
}

bool buildConstantsSegment(std::span<const std::uint8_t> archive, std::string* segment,
                           std::string* reason) {
  SegmentFrame frame;
  if (!constantsSegmentFrame(archive.size(), &frame, reason)) return false;
  *segment = std::move(frame.head);
  segment->append(reinterpret_cast<const char*>(archive.data()), archive.size());
  *segment += frame.tail;
  return true;
}

}  // namespace maker
