// BrisolanSetup.exe: the platform runs SetupWindow with the program's
// control kinds and start procedure, once DLL loading is kept to System32.
#include <windows.h>

#include "app/controls/controls.h"
#include "app/flow/flow.h"
#include "app/setup_window.h"
#include "app/win32/dll_search.h"
#include "platform/win32/win32_platform.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  app::restrictDllSearchToSystem32();
  return platform::win32::runApplication(app::setupWindow(), app::controls::controlKinds(),
                                         app::flow::startProcedure);
}
