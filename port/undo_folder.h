// The folder an install keeps the files it replaces in until it is
// committed: a name directly inside the install directory that no product
// entry may have, so it never clashes with what is installed. The product's
// name rules refuse it as an entry's first component.
#pragma once

#include <cstddef>

namespace port {

inline constexpr char kUndoFolderName[] = "Setup.undo";

// True when a path component (`length` bytes, no separator) names the undo
// folder as Windows reads a name: in any letter case, with trailing dots
// and spaces dropped ("setup.UNDO", "Setup.undo. ").
bool isUndoFolderName(const char* component, std::size_t length);

}  // namespace port
