// Standard output on Windows: the process's output handle; the C library's
// stream switched to binary so piece writes are not translated.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "tools/setupkit/standard_output.h"

namespace setupkit {

void useBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

port::FileHandle standardOutputHandle() {
  return reinterpret_cast<port::FileHandle>(::GetStdHandle(STD_OUTPUT_HANDLE));
}

}  // namespace setupkit
