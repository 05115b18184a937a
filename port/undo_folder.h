// The two names the setup itself uses directly inside the install
// directory, which no product entry may have there, so they never clash
// with what is installed: the folder an install keeps the files it
// replaces in until it is committed, and the archive file it writes and
// unpacks. The product's name rules refuse them as an entry's first
// component.
#pragma once

#include <cstddef>

namespace port {

inline constexpr char kUndoFolderName[] = "Setup.undo";
inline constexpr char kArchiveFileName[] = "Setup.zip";

// True when a path component (`length` bytes, no separator) names the undo
// folder as Windows reads a name: in any letter case, with trailing dots
// and spaces dropped ("setup.UNDO", "Setup.undo. ").
bool isUndoFolderName(const char* component, std::size_t length);

// The same for the archive file's name ("setup.ZIP", "Setup.zip ").
bool isArchiveFileName(const char* component, std::size_t length);

}  // namespace port
