// Replacing a file on Windows: MoveFileExA over the existing file.
#include <windows.h>

#include "port/port.h"
#include "tools/setupkit/replace_file.h"

namespace setupkit {

bool replaceFile(const std::string& from, const std::string& to, std::string* error) {
  if (::MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  char reason[256];
  port::describeError(::GetLastError(), reason, sizeof reason);
  *error = "cannot rename " + from + " to " + to + ": " + reason;
  return false;
}

}  // namespace setupkit
