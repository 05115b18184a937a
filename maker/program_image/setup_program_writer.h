// Writes a setup program to a file in pieces: the stub with the payload
// section's headers set (stub_writer.h), the constants segment
// (segment_builder.h) with the archive copied from its file, the padding,
// and the CheckSum computed as the bytes go by and put in place last. The
// bytes are those appendPayloadSection makes in memory of the stub and the
// segment carrying the archive; memory stays at the stub and a piece.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "maker/archive/archive_file.h"
#include "maker/program_image/segment_builder.h"
#include "maker/program_image/stub_writer.h"

namespace maker {

// What the program will be: its parts and its size, known before a byte is
// written.
struct SetupProgramPlan {
  SegmentFrame frame;
  PayloadImageStart start;
  std::uint64_t archiveSize = 0;
  std::uint64_t size() const {
    return start.bytes.size() + frame.head.size() + archiveSize + frame.tail.size() +
           start.padding;
  }
};

// Plans the program carrying an archive of `archiveSize` bytes. False, with
// *reason, as buildConstantsSegment and appendPayloadSection refuse.
bool planSetupProgram(std::span<const std::uint8_t> stub, std::uint64_t archiveSize,
                      SetupProgramPlan* plan, std::string* reason);

// Writes the planned program to `path` (created anew), the archive read from
// `archive`, whose size must be the plan's. False, with *error naming the
// step, the path and the system's reason; a partial file may be left for
// the caller to remove.
bool writeSetupProgram(const std::string& path, const SetupProgramPlan& plan,
                       ArchiveFile& archive, std::string* error);

}  // namespace maker
