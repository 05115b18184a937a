// The install without a window (see silent_install.h).
#include "app/unattended/silent_install.h"

#include <optional>
#include <string>

#include "app/flow/exit_codes.h"
#include "app/flow/flow.h"
#include "app/flow/install_steps.h"
#include "app/flow/run_settings.h"
#include "app/languages/chosen_language.h"

namespace app::unattended {
namespace {

std::int32_t failed(std::int32_t exitCode, const std::string& message) {
  flow::logFailure(message);
  return exitCode;
}

}  // namespace

std::int32_t runSilentInstall(platform::Platform& platform) {
  const flow::RunSettings& settings = flow::runSettings();
  flow::InstallLog* log = settings.log;
  // The program's own file first: a damaged setup writes nothing at all.
  if (platform.checkProgramFile() == platform::ProgramFileCheck::kDamaged) {
    return failed(flow::kExitDamaged, languages::words().damagedSetupText);
  }
  std::string directory = settings.directory;
  if (directory.empty()) {
    directory = flow::makeDefaultDirectory(platform);
  } else if (std::optional<std::string> link = flow::makeDirectoryTree(platform, directory)) {
    return failed(flow::kExitFailed, *link);
  }
  flow::logLine(log, "install folder: " + directory);
  if (directory.empty()) return failed(flow::kExitFailed, languages::words().noDirectoryText);

  const flow::InstallResult result = flow::installInto(platform, directory, flow::InstallAsking::kSilent);
  switch (result.end) {
    case flow::InstallEnd::kInstalled:
      break;
    case flow::InstallEnd::kNoRoom:
      return flow::kExitNoRoom;
    case flow::InstallEnd::kDamaged:
      return flow::kExitDamaged;
    case flow::InstallEnd::kDeclined:  // a silent install asks nobody: not met
    case flow::InstallEnd::kStopped:   // no window to close: not met
    case flow::InstallEnd::kFailed:
      return flow::kExitFailed;
  }
  const std::optional<std::string> shortcut = flow::saveDesktopShortcut(platform, directory);
  flow::logLine(log, shortcut ? "desktop shortcut: " + *shortcut : std::string("no desktop shortcut"));
  flow::deleteArchiveFile(platform, directory);
  return flow::kExitInstalled;
}

}  // namespace app::unattended
