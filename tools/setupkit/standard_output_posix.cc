// Standard output on POSIX: descriptor 1, always binary.
#include <unistd.h>

#include "tools/setupkit/standard_output.h"

namespace setupkit {

void useBinaryStandardOutput() {}

port::FileHandle standardOutputHandle() { return STDOUT_FILENO; }

}  // namespace setupkit
