// BrisolanSetup.exe: the platform runs SetupWindow with the program's
// control kinds and start procedure, once DLL loading is kept to System32
// and the product the image carries is found, in the user's language among
// the product's, with the maker's look when the image carries one and its
// bar following the unpacking when the maker asked for it. Built as
// the stub (no product); `setupkit build` adds the product as the image's
// last section.
#include <windows.h>

#include "app/controls/controls.h"
#include "app/flow/flow.h"
#include "app/flow/unpack_progress.h"
#include "app/languages/run_language.h"
#include "app/setup_window.h"
#include "app/win32/dll_search.h"
#include "platform/win32/win32_platform.h"
#include "segment/image_constants.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  app::restrictDllSearchToSystem32();
  if (!segment::loadImageConstants()) {
    platform::win32::fatal(app::languages::kWordSets[0].noProductText);
  }
  // Kept for the run: the window's definition points into it.
  const segment::PayloadSection& payload = segment::imagePayload();
  static const app::languages::RunLanguage run =
      app::languages::languageForRun(payload, GetUserDefaultUILanguage());
  app::languages::useLanguage(run.chosen);
  app::flow::useUnpackProgress(payload.options.unpackProgress);
  const app::WindowChoices choices{run.chosen.words, run.hasLook ? &run.look : nullptr,
                                   run.windowTitle, payload.options.unpackProgress};
  return platform::win32::runApplication(app::setupWindowWith(choices),
                                         app::controls::controlKinds(), app::flow::startProcedure);
}
