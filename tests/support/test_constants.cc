// The constants of a test program: the segment setupkit build would add to
// the setup program, made in memory from the build's product archive (see
// product_archive_file.h), so the flow's handlers and the write of
// payloadArchive run on the real layout without a setup image around them.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "maker/files/file_bytes.h"
#include "maker/program_image/segment_builder.h"
#include "segment/constants_segment.h"
#include "support/product_archive_file.h"

namespace segment {

const SetupConstants& setupConstants() {
  static const std::string segment = [] {
    std::string archive, made, error;
    if (!maker::readFileBytes(testing_support::productArchivePath(), &archive, &error) ||
        !maker::buildConstantsSegment(
            {reinterpret_cast<const std::uint8_t*>(archive.data()), archive.size()}, &made,
            &error)) {
      std::fprintf(stderr, "test constants: %s\n", error.c_str());
      std::abort();
    }
    return made;
  }();
  static const SetupConstants constants = [] {
    SetupConstants parsed{};
    if (!parseConstantsSegment(reinterpret_cast<const std::uint8_t*>(segment.data()),
                               static_cast<std::uint32_t>(segment.size()), &parsed)) {
      std::abort();
    }
    return parsed;
  }();
  return constants;
}

}  // namespace segment
