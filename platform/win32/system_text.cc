// The system's words for an error code; the program's texts and the
// system's (see system_text.h).
#include "platform/win32/system_text.h"

#include <windows.h>

#include "port/port.h"
#include "port/wide_text.h"

namespace platform::win32 {

std::string describeSystemError(std::uint32_t code) {
  if (code == 0) return std::string();
  char text[512];
  port::describeError(code, text, sizeof text);
  return text;
}

std::wstring wideText(std::string_view text) {
  std::wstring wide;
  port::wideFromCodePage936(text, &wide);  // empty when refused
  return wide;
}

std::wstring wideText(const char* text) {
  return wideText(text == nullptr ? std::string_view() : std::string_view(text));
}

std::optional<std::string> programText(std::wstring_view text) {
  std::string narrow;
  if (!port::codePage936FromWide(text, &narrow)) return std::nullopt;
  return narrow;
}

}  // namespace platform::win32
