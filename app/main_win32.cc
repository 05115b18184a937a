// BrisolanSetup.exe: the platform runs SetupWindow with the program's
// control kinds and start procedure, once DLL loading is kept to System32
// and the product the image carries is found, with the maker's look when
// the image carries one. Built as the stub (no product); `setupkit build`
// adds the product as the image's last section.
#include <windows.h>

#include "app/controls/controls.h"
#include "app/flow/flow.h"
#include "app/setup_window.h"
#include "app/win32/dll_search.h"
#include "app/window_texts.h"
#include "platform/win32/win32_platform.h"
#include "segment/image_constants.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  app::restrictDllSearchToSystem32();
  if (!segment::loadImageConstants()) platform::win32::fatal(app::texts::noProductText);
  const segment::WindowLook* look = segment::imageWindowLook();
  return platform::win32::runApplication(look ? app::setupWindowWith(*look) : app::setupWindow(),
                                         app::controls::controlKinds(), app::flow::startProcedure);
}
