// window_report.exe: prints what the setup program's window holds, for the
// end-to-end tests to read: the window (enabled or not), then each control
// by its control id with its visibility, place in its parent and OS window
// text (the caption, code page 936), then the control with the focus.
//
//   window enabled=1
//   control 160117d2 parent=window visible=1 rect=64,144,344,24 text=D:\Brisolan
//   focus 160117d6
//
// Exit code 0, or 1 when no such window exists.
#include <windows.h>

#include <cstdio>

namespace {

constexpr char kWindowClass[] = "BrisolanSetupWindow";

HWND top = nullptr;

BOOL CALLBACK reportControl(HWND control, LPARAM) {
  RECT rect;
  GetWindowRect(control, &rect);
  HWND parent = GetParent(control);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  char text[1024] = {};
  GetWindowTextA(control, text, sizeof text);
  char parentName[16] = "window";
  if (parent != top) std::snprintf(parentName, sizeof parentName, "%08x", GetDlgCtrlID(parent));
  std::printf("control %08x parent=%s visible=%d rect=%ld,%ld,%ld,%ld text=%s\n",
              static_cast<unsigned>(GetDlgCtrlID(control)), parentName,
              IsWindowVisible(control) ? 1 : 0, rect.left, rect.top, rect.right - rect.left,
              rect.bottom - rect.top, text);
  return TRUE;
}

}  // namespace

int main() {
  top = FindWindowA(kWindowClass, nullptr);
  if (top == nullptr) {
    std::printf("no window\n");
    return 1;
  }
  std::printf("window enabled=%d\n", IsWindowEnabled(top) ? 1 : 0);
  EnumChildWindows(top, reportControl, 0);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  DWORD thread = GetWindowThreadProcessId(top, nullptr);
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus != nullptr && IsChild(top, info.hwndFocus)) {
    std::printf("focus %08x\n", static_cast<unsigned>(GetDlgCtrlID(info.hwndFocus)));
  } else {
    std::printf("focus none\n");
  }
  return 0;
}
