// A stand-in program image while the setup program itself is not built: the
// program's resources and start-up hardening around an empty window that
// takes DEFAULT_ICON as its big (32 x 32) and small (16 x 16) icons, as the
// setup window does. It ends when the window is closed.
#include <windows.h>

#include "app/win32/dll_search.h"

namespace {

LRESULT CALLBACK probeProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HICON loadApplicationIcon(HINSTANCE instance, int size) {
  return static_cast<HICON>(LoadImageA(instance, "DEFAULT_ICON", IMAGE_ICON, size, size, 0));
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  app::restrictDllSearchToSystem32();
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = probeProcedure;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = "BrisolanImageProbe";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 50, 50,
                                200, 100, nullptr, nullptr, instance, nullptr);
  if (window == nullptr) return 1;
  HICON bigIcon = loadApplicationIcon(instance, 32);
  HICON smallIcon = loadApplicationIcon(instance, 16);
  if (bigIcon == nullptr || smallIcon == nullptr) return 2;
  SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
  SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
  ShowWindow(window, SW_SHOW);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
