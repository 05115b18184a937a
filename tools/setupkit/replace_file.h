// Putting a finished file in the place of another in one step, so that a
// reader of the target sees the old file or the new one, never a part.
#pragma once

#include <string>

namespace setupkit {

// Renames `from` to `to`, replacing a file there (rename on POSIX,
// MoveFileExA with MOVEFILE_REPLACE_EXISTING on Windows). False, with *error
// naming both paths and the system's reason, when it cannot; both files are
// then as they were.
bool replaceFile(const std::string& from, const std::string& to, std::string* error);

}  // namespace setupkit
