// A setup program made by `setupkit build`, read as a file in pieces:
// where the product archive it carries lies, the product it names, the
// options it runs with (segment/setup_options.h), and the
// archive written out as a file of its own, as the setup program writes
// Setup.zip before it unpacks it.
#pragma once

#include <cstdint>
#include <string>

#include "segment/setup_options.h"

namespace setupkit {

// True when the file at `path` starts as a Windows program does ("MZ"), so
// that check and extract read it as a setup program and not as an archive.
bool looksLikeProgram(const std::string& path);

struct SetupProgramFile {
  std::uint32_t archiveAt = 0;    // the archive's first byte in the file
  std::uint32_t archiveSize = 0;
  std::string name;     // the product's name (code page 936)
  std::string program;  // its program inside the archive, '/' separated
  std::string version;  // "a.b.c.d", the version block's file version; empty without one
  segment::SetupOptions options;  // its options record's; the defaults without one
};

// Reads the setup program at `path`. False, with *fault one line saying
// what is wrong with it (no PE headers, no payload section, a segment that
// does not hold an archive, records after the archive that do not parse,
// sections beyond the file's end) or why it cannot be read.
bool readSetupProgram(const std::string& path, SetupProgramFile* setup, std::string* fault);

// Writes the carried archive of the setup program at `path` to `target`,
// created anew, in pieces. False with *error naming the file and the
// system's reason.
bool writeCarriedArchive(const std::string& path, const SetupProgramFile& setup,
                         const std::string& target, std::string* error);

}  // namespace setupkit
