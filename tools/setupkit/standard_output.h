// Standard output as the reader's handle target, and in binary mode.
#pragma once

#include "port/port.h"

namespace setupkit {

// Puts the C library's standard output in binary mode (no newline
// translation on Windows; nothing to do elsewhere).
void useBinaryStandardOutput();

// The process's standard output handle (GetStdHandle(STD_OUTPUT_HANDLE) on
// Windows, descriptor 1 elsewhere).
port::FileHandle standardOutputHandle();

}  // namespace setupkit
