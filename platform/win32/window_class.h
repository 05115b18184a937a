// The one window class and window procedure that every window and control
// of the platform uses. The element pointer is attached at WM_NCCREATE;
// from then on every message goes to its BuiltWindow.
#pragma once

#include <windows.h>

namespace platform::win32 {

// Registers the class once; its name, or nullptr when registration failed.
const char* windowClassName();

// The system's default GUI font.
HFONT defaultGuiFont();

}  // namespace platform::win32
