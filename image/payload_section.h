// The payload section: the constants segment carried as a program image's
// last section, named ".payload", read-only initialised data. Its virtual
// size is the segment's length; its raw data is the segment padded with
// zeros to the file alignment. The maker's stub writer adds it
// (maker/program_image/stub_writer.h); the setup program finds it here.
#pragma once

#include <cstdint>

#include "image/pe_image.h"

namespace image {

inline constexpr char kPayloadSectionName[] = ".payload";
inline constexpr std::uint32_t kPayloadSectionCharacteristics =
    kSectionInitializedData | kSectionMemoryRead;

// The payload section of an image whose headers are in `headers`; nullptr
// when it has none or it is not the last section.
const SectionHeader* payloadSectionOf(const PeHeaders& headers);

}  // namespace image
