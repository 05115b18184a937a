// The platform's message command.
#include "platform/win32/win32_platform.h"

namespace platform::win32 {

void Win32Platform::showMessage(const char* title, const char* text) {
  HWND owner = GetActiveWindow();
  MessageBoxA(owner, text, title, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace platform::win32
