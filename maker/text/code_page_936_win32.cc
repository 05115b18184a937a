// UTF-8 to code page 936 through the system's tables (see code_page_936.h):
// UTF-8 to UTF-16, then to code page 936 by the port's one conversion
// (port/wide_text.h), which refuses any best-fit or default character, so a
// name is never silently changed.
#include <windows.h>

#include <climits>

#include "maker/text/code_page_936.h"
#include "port/wide_text.h"

namespace maker {

bool utf8ToCodePage936(const std::string& utf8, std::string* out) {
  out->clear();
  if (utf8.empty()) return true;
  if (utf8.size() > INT_MAX) return false;
  const int length = static_cast<int>(utf8.size());
  const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length,
                                       /*lpWideCharStr=*/nullptr, 0);
  if (wide <= 0) return false;
  port::WideText utf16(static_cast<std::size_t>(wide), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, utf16.data(),
                          wide) != wide) {
    return false;
  }
  return port::codePage936FromWide(utf16, out);
}

}  // namespace maker
