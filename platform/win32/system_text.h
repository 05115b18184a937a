// Texts between the program and the system: the system's words for an
// error code, and the program's code page 936 texts as the UTF-16 that COM
// takes.
#pragma once

#include <cstdint>
#include <string>

namespace platform::win32 {

// The system's words for an OS error code; empty for 0.
std::string describeSystemError(std::uint32_t code);

// A code page 936 text as UTF-16 for COM; empty for a null or empty text.
std::wstring wideFromAnsi(const char* text);

}  // namespace platform::win32
