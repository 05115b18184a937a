// window_report.exe: prints what the setup program's window holds, for the
// end-to-end tests to read. It links the program's own window table, so the
// tests take control names, places and start visibility from it rather than
// from copies of their own.
//
// `window_report.exe`: the running window (enabled or not), then each control
// by its id and name with its parent, visibility, place in its parent and OS
// window text (the caption, read through GetWindowTextW and turned into code
// page 936, so it is what the system holds under any system code page), then
// the control with the focus.
//
//   window enabled=1
//   control 160117d2 name=pathLabel parent=window visible=1 rect=64,144,344,24 text=D:\Brisolan
//   focus 160117d6 name=browseButton
//
// Exit code 0, or 1 when no such window exists.
//
// `window_report.exe table`: the stored table, whether or not the program runs:
// the window's size, then each control in stored order.
//
//   window 52010001 size=535,260
//   control 160117ea name=progressBar kind=PicBox parent=progressFrame visible=1 rect=2,2,0,18
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "app/setup_window.h"
#include "platform/kinds.h"
#include "support/wide_command_line.h"

namespace {

constexpr char kWindowClass[] = "BrisolanSetupWindow";

HWND top = nullptr;

// The identifier the table gives control ID, or "?" for a control it does not hold.
const char* nameOf(std::uint32_t id) {
  for (const platform::ControlDefinition& control : app::setupWindow().controls) {
    if (control.controlId == id) return control.identifier;
  }
  return id == app::kSetupWindowElement ? "window" : "?";
}

BOOL CALLBACK reportControl(HWND control, LPARAM) {
  RECT rect;
  GetWindowRect(control, &rect);
  HWND parent = GetParent(control);
  MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
  wchar_t text[1024] = {};
  GetWindowTextW(control, text, 1024);
  const char* parentName =
      parent == top ? "window" : nameOf(static_cast<std::uint32_t>(GetDlgCtrlID(parent)));
  auto id = static_cast<std::uint32_t>(GetDlgCtrlID(control));
  std::printf("control %08x name=%s parent=%s visible=%d rect=%ld,%ld,%ld,%ld text=%s\n",
              static_cast<unsigned>(id), nameOf(id), parentName, IsWindowVisible(control) ? 1 : 0,
              rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
              testing_support::inCodePage936(text).c_str());
  return TRUE;
}

// Lists the desktop's top-level windows on stderr, so a report of no setup
// window says what the desktop held instead.
BOOL CALLBACK describeTopLevel(HWND window, LPARAM) {
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  std::fprintf(stderr, "top-level %p class=%s process=%lu visible=%d\n",
               static_cast<void*>(window), className, static_cast<unsigned long>(process),
               IsWindowVisible(window) ? 1 : 0);
  return TRUE;
}

int reportWindow() {
  top = FindWindowA(kWindowClass, nullptr);
  if (top == nullptr) {
    std::printf("no window\n");
    EnumWindows(describeTopLevel, 0);
    return 1;
  }
  std::printf("window enabled=%d\n", IsWindowEnabled(top) ? 1 : 0);
  EnumChildWindows(top, reportControl, 0);
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  DWORD thread = GetWindowThreadProcessId(top, nullptr);
  if (GetGUIThreadInfo(thread, &info) && info.hwndFocus != nullptr &&
      IsChild(top, info.hwndFocus)) {
    auto id = static_cast<std::uint32_t>(GetDlgCtrlID(info.hwndFocus));
    std::printf("focus %08x name=%s\n", static_cast<unsigned>(id), nameOf(id));
  } else {
    std::printf("focus none\n");
  }
  return 0;
}

int reportTable() {
  const platform::WindowDefinition& window = app::setupWindow();
  std::printf("window %08x size=%d,%d\n", static_cast<unsigned>(window.windowId),
              static_cast<int>(window.geometry.width), static_cast<int>(window.geometry.height));
  for (const platform::ControlDefinition& control : window.controls) {
    const platform::Rect& place = control.geometry;
    std::printf("control %08x name=%s kind=%s parent=%s visible=%d rect=%d,%d,%d,%d\n",
                static_cast<unsigned>(control.controlId), control.identifier,
                platform::kindName(control.kind), nameOf(control.parentId), control.visible ? 1 : 0,
                static_cast<int>(place.left), static_cast<int>(place.top),
                static_cast<int>(place.width), static_cast<int>(place.height));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "table") == 0) return reportTable();
  if (argc != 1) {
    std::fprintf(stderr, "usage: window_report [table]\n");
    return 64;
  }
  return reportWindow();
}
