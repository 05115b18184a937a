// The platform's delay command: a wait that keeps the window alive.
#include "platform/win32/win32_platform.h"

namespace platform::win32 {

bool Win32Platform::delay(std::int32_t milliseconds) {
  if (milliseconds <= 0) return true;
  const DWORD start = GetTickCount();
  const DWORD span = static_cast<DWORD>(milliseconds);
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, /*hWnd=*/nullptr, /*wMsgFilterMin=*/0, /*wMsgFilterMax=*/0,
                        PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));  // left for the message loop
        return false;
      }
      if (preTranslate(message)) continue;
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    const DWORD elapsed = GetTickCount() - start;  // wraps correctly
    if (elapsed >= span) return true;
    MsgWaitForMultipleObjects(/*nCount=*/0, /*pHandles=*/nullptr, /*fWaitAll=*/FALSE,
                              span - elapsed, QS_ALLINPUT);
  }
}

}  // namespace platform::win32
