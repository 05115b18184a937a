// Helpers for the port's tests: whole-file writes and reads through the
// platform port, and a pipe to show a handle that is no disk file.
#pragma once

#include <string>

#include "port/port.h"

namespace port_test {

// Creates `path` anew with `content`; false on any failure.
bool writeFile(const std::string& path, const std::string& content);

// The whole content of `path` read through openForRead, or "<error>" when
// the file cannot be opened or read.
std::string readFile(const std::string& path);

// The handle's position, by a zero seek from the current position; -1 on failure.
long long positionOf(port::FileHandle handle);

// True when the Windows build runs under Wine, whose file system differs
// from Windows in a few documented respects; false on the host.
bool runningUnderWine();

// The two ends of an anonymous pipe, closed with the port.
struct Pipe {
  port::FileHandle readEnd = port::kInvalidHandle;
  port::FileHandle writeEnd = port::kInvalidHandle;
};
bool makePipe(Pipe* pipe);

}  // namespace port_test
