// The last step of `setupkit check`: the archive read the way the setup
// program reads it, through the reader, every entry's record and data.
#pragma once

#include <string>
#include <vector>

namespace setupkit {

// One line for each entry the reader refuses or cannot deliver whole (its
// index, name and result code), or for an archive it cannot open. The
// archive is the file at `path`, read by name as the setup program reads
// Setup.zip.
std::vector<std::string> readerRefusals(const std::string& path);

}  // namespace setupkit
