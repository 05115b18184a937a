// Paths below the root directory: which relative paths the reader creates
// directories for, and creating them.
#pragma once

#include <cstddef>

namespace unzip {

// True for a path that stays below the root directory: it does not begin
// with '/' or '\', has no ':' as its second character and contains neither
// "../" nor "..\" as characters, so a double-byte character whose trail byte
// is '.' or ':' is no part of a climb or a drive.
bool staysBelowRoot(const char* path, std::size_t length);

// The length of the directory part of `path` (the text before its last '/'
// or '\' separator, double-byte characters read whole), or -1 when it has no
// separator.
std::ptrdiff_t directoryPartLength(const char* path);

// Creates root + every prefix of `path[0, length)` that ends before a
// separator, shortest first, then root + the whole of it. Failures (an
// existing directory among them) are ignored; prefixes whose joined path
// would not fit in 260 bytes are not attempted.
void createBelowRoot(const char* root, const char* path, std::size_t length);

}  // namespace unzip
