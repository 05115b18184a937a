// The one window class and window procedure that every window and control
// of the platform uses. The element pointer is attached at WM_NCCREATE;
// from then on every message goes to its BuiltWindow.
#pragma once

#include <windows.h>

namespace platform::win32 {

// Registers the class once (a Unicode window class: its windows' texts and
// messages are UTF-16); its name, or nullptr when registration failed.
const wchar_t* windowClassName();

// The system's default GUI font.
HFONT defaultGuiFont();

}  // namespace platform::win32
