// setupkit's output: its messages, and standard output as the reader's
// handle target in binary mode.
//
// Messages are UTF-8 text. printText is the one way they leave the tool: on
// POSIX as they are; on Windows to a console as Unicode (WriteConsoleW, so
// they read right whatever the console's code page), and as UTF-8 bytes
// when the stream is redirected to a file or a pipe.
#pragma once

#include <cstdio>
#include <string_view>

#include "port/port.h"

namespace setupkit {

// Writes the UTF-8 text to `stream` (stdout or stderr) as described above.
void writeText(std::FILE* stream, std::string_view utf8);

// printf into writeText (the C99 formats, %zu among them, on Windows too).
#ifdef __MINGW32__
[[gnu::format(gnu_printf, 2, 3)]]
#else
[[gnu::format(printf, 2, 3)]]
#endif
void printText(std::FILE* stream, const char* format, ...);

// Puts the C library's standard output in binary mode (no newline
// translation on Windows; nothing to do elsewhere).
void useBinaryStandardOutput();

// The process's standard output handle (GetStdHandle(STD_OUTPUT_HANDLE) on
// Windows, descriptor 1 elsewhere).
port::FileHandle standardOutputHandle();

}  // namespace setupkit
