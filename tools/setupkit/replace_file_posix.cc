// Replacing a file on POSIX: rename(2) replaces the target atomically.
#include <cerrno>
#include <cstdio>

#include "port/port.h"
#include "tools/setupkit/replace_file.h"

namespace setupkit {

bool replaceFile(const std::string& from, const std::string& to, std::string* error) {
  if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  char reason[256];
  port::describeError(static_cast<std::uint32_t>(errno), reason, sizeof reason);
  *error = "cannot rename " + from + " to " + to + ": " + reason;
  return false;
}

}  // namespace setupkit
