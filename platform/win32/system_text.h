// Texts between the program and the system: the program's texts are code
// page 936 bytes, the system's are UTF-16, and every call into Windows that
// takes or gives a text goes through this pair (over port/wide_text.h),
// never through the system's ANSI code page. And the system's words for an
// error code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::win32 {

// The system's words for an OS error code; empty for 0.
std::string describeSystemError(std::uint32_t code);

// A code page 936 text as the W functions take it; empty for a null or
// empty text and for bytes that are no code page 936 text (so a path of
// them names nothing).
std::wstring wideText(std::string_view text);
std::wstring wideText(const char* text);

// A text the system gave, in code page 936; none when it holds a
// character code page 936 cannot hold (never '?' or a look-alike).
std::optional<std::string> programText(std::wstring_view text);

}  // namespace platform::win32
