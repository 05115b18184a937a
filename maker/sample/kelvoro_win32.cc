// Kelvoro: the sample product's program. It opens a window titled
// "Brisolan" that shows the folder the program runs from, so a test can see
// that the setup program started the installed copy, and from where.
#include <windows.h>

namespace {

constexpr char kClassName[] = "KelvoroWindow";
constexpr char kTitle[] = "Brisolan";

// The folder of this program's file: everything before the last '\'. A
// double-byte character's second byte may be 0x5C, so walk by characters.
void programFolder(char* folder, DWORD size) {
  const DWORD length = GetModuleFileNameA(/*hModule=*/nullptr, folder, size);
  if (length == 0 || length >= size) {
    folder[0] = '\0';
    return;
  }
  char* lastSeparator = nullptr;
  for (char* p = folder; *p != '\0'; ++p) {
    if (IsDBCSLeadByte(static_cast<BYTE>(*p)) && p[1] != '\0') {
      ++p;
    } else if (*p == '\\') {
      lastSeparator = p;
    }
  }
  if (lastSeparator != nullptr) *lastSeparator = '\0';
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(/*hInstance=*/nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kClassName;
  if (RegisterClassA(&windowClass) == 0) return 1;

  HWND window = CreateWindowExA(/*dwExStyle=*/0, kClassName, kTitle, WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, /*nWidth=*/520, /*nHeight=*/140,
                                /*hWndParent=*/nullptr, /*hMenu=*/nullptr, instance,
                                /*lpParam=*/nullptr);
  if (window == nullptr) return 1;

  char folder[MAX_PATH];
  programFolder(folder, MAX_PATH);
  HWND label = CreateWindowExA(/*dwExStyle=*/0, "STATIC", folder, WS_CHILD | WS_VISIBLE,
                               /*x=*/12, /*y=*/20, /*nWidth=*/480, /*nHeight=*/40, window,
                               /*hMenu=*/nullptr, instance, /*lpParam=*/nullptr);
  SendMessageA(label, WM_SETFONT,
               reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), /*lParam=*/TRUE);
  ShowWindow(window, showCommand);
  UpdateWindow(window);

  MSG message;
  while (GetMessageA(&message, /*hWnd=*/nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return static_cast<int>(message.wParam);
}
