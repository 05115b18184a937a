// UTF-8 to code page 936 through the system's tables (see code_page_936.h):
// UTF-8 to UTF-16, then to code page 936 refusing any best-fit or default
// character, so a name is never silently changed.
#include <windows.h>

#include <vector>

#include "maker/text/code_page_936.h"

namespace maker {

bool utf8ToCodePage936(const std::string& utf8, std::string* out) {
  out->clear();
  if (utf8.empty()) return true;
  const int length = static_cast<int>(utf8.size());
  const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length,
                                       /*lpWideCharStr=*/nullptr, 0);
  if (wide <= 0) return false;
  std::vector<wchar_t> utf16(static_cast<std::size_t>(wide));
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), length, utf16.data(), wide);
  BOOL usedDefault = FALSE;
  const int narrow = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, utf16.data(), wide,
                                         /*lpMultiByteStr=*/nullptr, 0,
                                         /*lpDefaultChar=*/nullptr, &usedDefault);
  if (narrow <= 0 || usedDefault) return false;
  out->resize(static_cast<std::size_t>(narrow));
  WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, utf16.data(), wide, out->data(), narrow,
                      /*lpDefaultChar=*/nullptr, &usedDefault);
  return !usedDefault;
}

}  // namespace maker
