// What the package manager's manifest takes from a setup program's file:
// its SHA-256 and the options record its payload section carries
// (segment/setup_options.h). The file is read in pieces, so a setup program
// of any size that installs is read in little memory.
#pragma once

#include <string>

#include "segment/setup_options.h"

namespace maker {

struct SetupProgramFacts {
  std::string sha256;              // the whole file's, upper-case hex
  segment::SetupOptions options;   // the defaults when the section has no record
};

// Reads the setup program at `path`. False, with *error one line naming
// the file and why, when it cannot be read, is no PE32 image, has no
// payload section (a stub) or one whose records do not parse.
bool readSetupProgramFacts(const std::string& path, SetupProgramFacts* facts, std::string* error);

}  // namespace maker
