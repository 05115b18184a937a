// Starting things with the logged-on user's normal rights from a process
// that may run elevated: the desktop shell (explorer), which runs
// unelevated, opens them in its own process. The finish step starts the
// installed program this way, and a link of the window opens its address so.
#pragma once

#include <windows.h>

namespace platform::win32 {

// True when this process runs with an elevated token (TokenElevation).
bool processIsElevated();

// Has the desktop shell open `file` (a path, not quoted, or an address) in
// its own process (IShellWindows -> the desktop's
// IShellDispatch2::ShellExecute), in this process's current directory,
// shown normally. False when the shell cannot be reached or refuses.
bool openWithUserRights(const char* file);

// Opens a link's address with the system's handler for it and the user's
// own rights: through the desktop shell when this process is elevated,
// with ShellExecuteW here otherwise. True when the handler took it.
bool openAddress(HWND owner, const char* address);

}  // namespace platform::win32
