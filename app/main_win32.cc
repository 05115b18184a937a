// BrisolanSetup.exe: the platform runs SetupWindow with the program's
// control kinds and start procedure, once DLL loading is kept to System32
// and the product the image carries is found, in the user's language among
// the product's, with the maker's look when the image carries one and its
// bar following the unpacking when the maker asked for it. Built as
// the stub (no product); `setupkit build` adds the product as the image's
// last section. The uninstaller an install leaves is this program in its
// removal role.
#include <windows.h>

#include <string>

#include "app/controls/controls.h"
#include "app/flow/flow.h"
#include "app/flow/removal.h"
#include "app/flow/uninstall_setup.h"
#include "app/flow/unpack_progress.h"
#include "app/languages/run_language.h"
#include "app/setup_window.h"
#include "app/win32/dll_search.h"
#include "app/win32/removal_relay.h"
#include "platform/win32/win32_platform.h"
#include "port/own_program_file.h"
#include "segment/image_constants.h"

namespace {

// The uninstaller an install left (its options carry the removal role):
// the copy in the temporary folder removes; the uninstaller itself asks
// first (unless /S) and has the copy do it.
int runRemovalRole(const app::WindowChoices& choices) {
  const app::win32::RemovalArguments arguments = app::win32::removalArguments();
  if (arguments.folder) {
    return app::win32::runRemovalCopy(arguments, [](const std::string& folder) {
      return platform::win32::removeInstalledProduct(folder.c_str());
    });
  }
  app::flow::setRemovalFolder(port::programFolder());
  if (arguments.silent) {
    const platform::RemovalOutcome outcome = app::win32::relayRemoval(app::flow::removalFolder());
    return outcome.result == platform::RemovalOutcome::Result::kRemoved ? app::flow::kRemoved
                                                                        : app::flow::kNotAllRemoved;
  }
  platform::win32::setRemovalRelay(app::win32::relayRemoval);
  const int code = platform::win32::runApplication(app::removalWindowWith(choices), app::controls::controlKinds(),
                                                   app::flow::startProcedure);
  return code == 0 ? app::flow::kRemovalCancelled : code;  // closed without a handler: Esc
}

}  // namespace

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
  app::flow::useSetupOptions(payload.options);
  if (payload.options.removal) return runRemovalRole(choices);
  return platform::win32::runApplication(app::setupWindowWith(choices),
                                         app::controls::controlKinds(), app::flow::startProcedure);
}
