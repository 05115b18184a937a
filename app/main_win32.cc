// BrisolanSetup.exe: the platform runs SetupWindow with the program's
// control kinds and start procedure, once DLL loading is kept to System32
// and the product the image carries is found, in the user's language among
// the product's, with the maker's look when the image carries one and its
// bar following the unpacking when the maker asked for it. A setup whose
// options take unattended runs reads its command line first
// (app/unattended/start_plan.h): it may then run without any window (/S),
// show its usage or refuse the line. Built as the stub (no product);
// `setupkit build` adds the product as the image's last section. The
// uninstaller an install leaves is this program in its removal role.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "app/controls/controls.h"
#include "app/flow/exit_codes.h"
#include "app/flow/flow.h"
#include "app/flow/removal.h"
#include "app/flow/run_settings.h"
#include "app/languages/run_language.h"
#include "app/setup_window.h"
#include "app/unattended/silent_install.h"
#include "app/unattended/start_plan.h"
#include "app/win32/command_arguments.h"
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

int runWindow(const app::WindowChoices& choices) {
  return platform::win32::runApplication(app::setupWindowWith(choices),
                                         app::controls::controlKinds(), app::flow::startProcedure);
}

// A setup that takes unattended runs: its command line decides.
int runUnattended(const segment::PayloadSection& payload, const app::WindowChoices& choices) {
  bool silentAsked = false;
  const std::optional<std::string> arguments = app::commandArguments(&silentAsked);
  const app::unattended::StartPlan plan = app::unattended::planStart(arguments, silentAsked);
  const std::string title = app::languages::messageTitle();
  if (plan.action == app::unattended::StartAction::kMessage) {
    if (!plan.quiet) platform::win32::notice(title, plan.message, plan.exitCode != 0);
    return plan.exitCode;
  }
  const bool silent = plan.action == app::unattended::StartAction::kSilent;
  // A fatal condition ends such a run as a failed install, silently under /S.
  platform::win32::setFatalExit(app::flow::kExitFailed, /*shown=*/!silent);
  std::unique_ptr<app::flow::InstallLog> log;
  if (!plan.switches.logFile.empty()) {
    log = std::make_unique<app::flow::InstallLog>(plan.switches.logFile);
    if (!log->opened()) {
      if (!silent) {
        platform::win32::notice(
            title, std::string(app::languages::words().logNotMadeText) + "\n" + plan.switches.logFile,
            /*isError=*/true);
      }
      return app::flow::kExitBadCommandLine;
    }
  }
  app::flow::setRunSettings({payload.options, plan.switches.directory, log.get()});
  if (!silent) return runWindow(choices);
  const int code = platform::win32::runWithoutWindow(
      app::controls::controlKinds(),
      [](platform::Platform& platform) { return app::unattended::runSilentInstall(platform); });
  app::flow::logLine(log.get(), "exit code: " + std::to_string(code));
  return code;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  app::restrictDllSearchToSystem32();
  if (!segment::loadImageConstants()) {
    // A damaged image cannot tell whether it takes unattended runs; a
    // command line that asks for silence gets it, with the damaged code.
    bool silentAsked = false;
    app::commandArguments(&silentAsked);
    if (silentAsked) return app::flow::kExitDamaged;
    platform::win32::fatal(app::languages::kWordSets[0].noProductText);
  }
  // Kept for the run: the window's definition points into it.
  const segment::PayloadSection& payload = segment::imagePayload();
  static const app::languages::RunLanguage run =
      app::languages::languageForRun(payload, GetUserDefaultUILanguage());
  app::languages::useLanguage(run.chosen);
  const app::WindowChoices choices{run.chosen.words, run.hasLook ? &run.look : nullptr,
                                   run.windowTitle, payload.options.unpackProgress};
  app::flow::setRunSettings({payload.options, "", nullptr});
  if (payload.options.removal) return runRemovalRole(choices);
  if (!payload.options.unattended) return runWindow(choices);
  return runUnattended(payload, choices);
}
