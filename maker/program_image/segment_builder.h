// Makes the bytes of the setup program's constants segment (laid out as
// constants_segment.h describes): the ten stored texts of flow_texts_and_defaults.txt
// as code page 936 bytes each with its NUL, the product archive as a byte
// block, and the double 5.0 last.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace maker {

// The pixels the progress bar grows by at each step: the segment's last item.
inline constexpr double kProgressStep = 5.0;

// The segment's bytes before and after the archive, for writing it in
// pieces: `head`, the archive's bytes, `tail`.
struct SegmentFrame {
  std::string head;  // the texts and the byte block's head
  std::string tail;  // the progress step
};

// The flow's ten texts in stored order, code page 936, without their NULs.
using FlowTexts = std::array<std::string, 10>;

// The texts of flow_texts_and_defaults.txt.
FlowTexts defaultFlowTexts();

// Fills *frame for an archive of `archiveSize` bytes, with the default
// texts or `texts`. False, with *reason, when it has 2^31 bytes or more (a
// byte block counts fewer).
bool constantsSegmentFrame(std::uint64_t archiveSize, SegmentFrame* frame, std::string* reason);
bool constantsSegmentFrame(std::uint64_t archiveSize, const FlowTexts& texts, SegmentFrame* frame,
                           std::string* reason);

// Writes the segment carrying `archive` to *segment. False, with *reason,
// when the archive has 2^31 bytes or more (a byte block counts fewer).
bool buildConstantsSegment(std::span<const std::uint8_t> archive, std::string* segment,
                           std::string* reason);

}  // namespace maker
