// setupkit check of a setup program made by `setupkit build`.
#pragma once

#include <string>

namespace setupkit {

// Runs the setup program's own check of its file (the image checksum),
// prints the product it carries (name, version, program, entries), then
// checks the archive it carries as `setupkit check ARCHIVE` does. Prints
// "PATH: ok" and returns 0 when every check passes; otherwise prints each
// fault as "PATH: fault" and a summary on standard error, and returns 1.
int checkSetupProgram(const std::string& path);

}  // namespace setupkit
