// The system's words for an error code; code page 936 texts as UTF-16.
#include "platform/win32/system_text.h"

#include <windows.h>

#include "port/port.h"

namespace platform::win32 {

std::string describeSystemError(std::uint32_t code) {
  if (code == 0) return std::string();
  char text[512];
  port::describeError(code, text, sizeof text);
  return text;
}

std::wstring wideFromAnsi(const char* text) {
  if (text == nullptr || text[0] == '\0') return std::wstring();
  int length = MultiByteToWideChar(CP_ACP, /*dwFlags=*/0, text, /*cbMultiByte=*/-1,
                                   /*lpWideCharStr=*/nullptr, /*cchWideChar=*/0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_ACP, /*dwFlags=*/0, text, /*cbMultiByte=*/-1, wide.data(), length);
  wide.resize(static_cast<std::size_t>(length - 1));
  return wide;
}

}  // namespace platform::win32
