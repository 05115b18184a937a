// kelvoro_report.exe: prints what the sample product's program shows, for
// the end-to-end tests to read: its window's title and the text of its label
// (the folder it runs from), code page 936:
//
//   title Brisolan
//   folder C:\Brisolan\Bin
//
// With the argument "close" it then asks the window to close (WM_CLOSE).
// Exit code 0, or 1 when no such window exists.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  HWND window = FindWindowA("KelvoroWindow", nullptr);
  if (window == nullptr) {
    std::printf("no window\n");
    return 1;
  }
  char text[1024] = {};
  GetWindowTextA(window, text, sizeof text);
  std::printf("title %s\n", text);
  HWND label = FindWindowExA(window, /*hWndChildAfter=*/nullptr, "STATIC", nullptr);
  text[0] = '\0';
  if (label != nullptr) GetWindowTextA(label, text, sizeof text);
  std::printf("folder %s\n", text);
  if (argc > 1 && std::strcmp(argv[1], "close") == 0) PostMessageA(window, WM_CLOSE, 0, 0);
  return 0;
}
