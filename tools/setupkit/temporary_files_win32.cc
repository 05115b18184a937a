// Interrupts and process ids on Windows: the console's control handler
// removes this run's temporary files and lets the default handler end the
// process (STATUS_CONTROL_C_EXIT). A file still open for writing cannot be
// removed then; it keeps its run's name, and the next run to that target
// removes it.
#include <windows.h>

#include "port/port.h"
#include "tools/setupkit/temporary_files.h"

namespace setupkit {
namespace {

BOOL WINAPI onConsoleControl(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      removeAllTemporaries();
      break;
    default:
      break;
  }
  return FALSE;  // the default handler ends the process
}

}  // namespace

void removeTemporariesOnInterrupt() { ::SetConsoleCtrlHandler(onConsoleControl, TRUE); }

bool processRunning(unsigned long id) {
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
  if (process == nullptr) return ::GetLastError() == ERROR_ACCESS_DENIED;
  const bool running = ::WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
  ::CloseHandle(process);
  return running;
}

unsigned long ownProcessId() { return ::GetCurrentProcessId(); }

void unlinkQuietly(const char* path) { port::current().deleteFile(path); }

}  // namespace setupkit
