// Keeps the Wine session's desktop in use for the session's whole life.
//
// Wine's explorer.exe ends a desktop once no other program uses it, by its own
// count, and a program started afterwards gets a new desktop that does not
// hold the windows still open on the old one. On a busy session that count
// has been seen to reach "nobody" while the setup program ran, after which
// every report program found no setup window. On Windows the desktop lasts
// as long as the logon; this program, started by scripts/wine-session and
// ended with the session, gives Wine's desktop that lifetime. It owns only a
// message-only window, so it shows nothing on the screen.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  HWND window = CreateWindowExW(/*dwExStyle=*/0, L"STATIC", L"", /*dwStyle=*/0, 0, 0, 0, 0,
                                HWND_MESSAGE, /*hMenu=*/nullptr, instance, /*lpParam=*/nullptr);
  if (window == nullptr) return 1;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
