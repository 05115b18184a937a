// Standard output on POSIX: messages as they are; descriptor 1, always binary.
#include <unistd.h>

#include "tools/setupkit/standard_output.h"

namespace setupkit {

void writeText(std::FILE* stream, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

void useBinaryStandardOutput() {}

port::FileHandle standardOutputHandle() { return STDOUT_FILENO; }

}  // namespace setupkit
