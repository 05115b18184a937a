// harness_window.exe [TITLE]: a borderless 320x200 window at (40, 30) whose
// client area is one solid colour (kFill), for the harness's own smoke test.
// It ends with exit code 3 on Esc and 4 on a left click, so a test can tell
// which input reached it.
#include <windows.h>

#include <cstdlib>

namespace {

constexpr COLORREF kFill = RGB(0x20, 0x80, 0xC0);
constexpr int kExitOnEscape = 3;
constexpr int kExitOnClick = 4;

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) PostQuitMessage(kExitOnEscape);
      return 0;
    case WM_LBUTTONDOWN:
      PostQuitMessage(kExitOnClick);
      return 0;
    case WM_CLOSE:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  const char* title = __argc > 1 ? __argv[1] : "Brisolan harness";
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = CreateSolidBrush(kFill);
  windowClass.lpszClassName = "BrisolanHarnessWindow";
  if (RegisterClassA(&windowClass) == 0) return EXIT_FAILURE;

  HWND window = CreateWindowExA(0, windowClass.lpszClassName, title, WS_POPUP | WS_VISIBLE,
                                40, 30, 320, 200, /*hWndParent=*/nullptr, /*hMenu=*/nullptr,
                                instance, /*lpParam=*/nullptr);
  if (window == nullptr) return EXIT_FAILURE;

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
