// Long work off the window's thread: the work runs on a thread of its own
// while the window's thread goes on dispatching messages, so the window
// repaints, moves and answers the system the whole time. A close request
// meanwhile (the close button's handler ending the program, Esc, the
// system's close) is kept as a stop request that the work and its caller
// see at their next safe point. The component services the work calls
// (resolving a component, firing its event, testing its window) are carried
// out on the window's thread, through a message-only window.
#include <windows.h>
#include <objbase.h>

#include "platform/win32/win32_platform.h"

namespace platform::win32 {
namespace {

constexpr wchar_t kCallClassName[] = L"BrisolanSetupCalls";
constexpr UINT kRunCall = WM_APP + 1;  // lParam: the std::function<void()> to run
// The work's stack: its address space is reserved, not committed, and a
// setup program near the largest one that installs has little to spare.
constexpr SIZE_T kWorkStack = 256 * 1024;

LRESULT CALLBACK callProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunCall) {
    (*reinterpret_cast<const std::function<void()>*>(lParam))();
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

HWND createCallWindow() {
  static const bool registered = [] {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = callProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kCallClassName;
    return RegisterClassW(&windowClass) != 0;
  }();
  if (!registered) return nullptr;
  return CreateWindowExW(/*dwExStyle=*/0, kCallClassName, /*lpWindowName=*/L"", /*dwStyle=*/0,
                         0, 0, 0, 0, HWND_MESSAGE, /*hMenu=*/nullptr, GetModuleHandleW(nullptr),
                         /*lpParam=*/nullptr);
}

// The work may use the shell's objects (a shortcut, the desktop shell's
// start of a program): its thread has COM of its own.
DWORD WINAPI runWork(void* work) {
  const HRESULT com = CoInitializeEx(/*pvReserved=*/nullptr, COINIT_APARTMENTTHREADED);
  (*static_cast<const std::function<void()>*>(work))();
  if (SUCCEEDED(com)) CoUninitialize();
  return 0;
}

}  // namespace

void Win32Platform::runAnswering(const std::function<void()>& work) {
  if (busy_ || GetCurrentThreadId() != windowThread_) {
    work();  // already off the window's thread
    return;
  }
  if (callWindow_ == nullptr) callWindow_ = createCallWindow();
  HANDLE thread = callWindow_ == nullptr
                      ? nullptr
                      : CreateThread(/*lpThreadAttributes=*/nullptr, kWorkStack, runWork,
                                     const_cast<std::function<void()>*>(&work),
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, /*lpThreadId=*/nullptr);
  if (thread == nullptr) {
    work();  // no second thread to be had: the work runs here, the window waits
    return;
  }
  busy_ = true;
  bool quit = false;
  WPARAM quitCode = 0;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, /*hWnd=*/nullptr, /*wMsgFilterMin=*/0, /*wMsgFilterMax=*/0,
                        PM_REMOVE)) {
      if (message.message == WM_QUIT) {  // the last window went: stop, and quit afterwards
        quit = true;
        quitCode = message.wParam;
        stopRequested_ = true;
        continue;
      }
      if (preTranslate(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    const DWORD woke = MsgWaitForMultipleObjects(/*nCount=*/1, &thread, /*fWaitAll=*/FALSE,
                                                 INFINITE, QS_ALLINPUT);
    if (woke == WAIT_OBJECT_0) break;
  }
  CloseHandle(thread);
  busy_ = false;
  if (quit) PostQuitMessage(static_cast<int>(quitCode));
}

void Win32Platform::onWindowThread(const std::function<void()>& call) {
  if (GetCurrentThreadId() == windowThread_ || callWindow_ == nullptr) {
    call();
    return;
  }
  SendMessageW(callWindow_, kRunCall, /*wParam=*/0, reinterpret_cast<LPARAM>(&call));
}

bool Win32Platform::closeWhileBusy() {
  if (!busy_) return false;
  stopRequested_ = true;
  return true;
}

bool Win32Platform::stopRequested() { return stopRequested_; }

}  // namespace platform::win32
