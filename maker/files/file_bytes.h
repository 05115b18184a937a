// Whole-file reading through port::current(), for the tools.
#pragma once

#include <string>

namespace maker {

// Reads the whole file at `path` into *bytes. False, with *error naming the
// step, the path and the system's reason, when it cannot be opened or read,
// or is 2 GiB or larger; naming the size and the path when memory for it
// cannot be had.
bool readFileBytes(const std::string& path, std::string* bytes, std::string* error);

// Creates (or truncates) the file at `path` and writes `bytes` to it. False,
// with *error naming the step, the path and the system's reason, when it
// cannot be created, written whole or closed; a part may then be left.
bool writeFileBytes(const std::string& path, const std::string& bytes, std::string* error);

// True when a file or directory exists at `path`.
bool fileExists(const std::string& path);

// "<step> <path>: <the system's reason for the port's last error>".
std::string portErrorText(const char* step, const std::string& path);

}  // namespace maker
