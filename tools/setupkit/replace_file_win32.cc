// Replacing a file on Windows: MoveFileExW over the existing file, the
// code page 936 paths turned into UTF-16 by the port's conversion.
#include <windows.h>

#include "port/port.h"
#include "port/wide_text.h"
#include "tools/setupkit/replace_file.h"

namespace setupkit {

bool replaceFile(const std::string& from, const std::string& to, std::string* error) {
  port::WideText wideFrom, wideTo;
  DWORD code = ERROR_NO_UNICODE_TRANSLATION;
  if (port::wideFromCodePage936(from, &wideFrom) && port::wideFromCodePage936(to, &wideTo)) {
    if (::MoveFileExW(wideFrom.c_str(), wideTo.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    code = ::GetLastError();
  }
  char reason[256];
  port::describeError(code, reason, sizeof reason);
  *error = "cannot rename " + from + " to " + to + ": " + reason;
  return false;
}

}  // namespace setupkit
