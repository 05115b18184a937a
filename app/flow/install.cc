// The install handler: the installing screen, a second's wait (inside which
// the program's own file is checked against its recorded checksum), then the
// archive written to D + "\Setup.zip" and unpacked into D + "\" inside the
// platform's install transaction. A failure does not lead to the finished
// screen: the transaction is rolled back (the install directory is as it
// was before the click: what this run created is gone, what it replaced is
// back), the choose-location screen comes back and one message names the
// step, the path, the system's reason and what the undo did. Before writing,
// the install directory must exist, be reached through no link and hold no
// linked archive file, and its drive must have room for the archive and the
// unpacked product beside the files it replaces. The check, the write and
// the unpacking run while the window answers; a close meanwhile stops the
// install there, rolls it back and ends the program as the close button
// does.
#include <optional>
#include <string>

#include "app/flow/control_properties.h"
#include "app/flow/exit_codes.h"
#include "app/flow/flow.h"
#include "app/flow/install_steps.h"
#include "app/flow/run_settings.h"
#include "app/flow/unpack_progress.h"
#include "app/languages/chosen_language.h"
#include "segment/constants_segment.h"

namespace app::flow {
namespace {

inline constexpr std::uint32_t kInstallWait = 1000;  // ms between the click and the write

void showChooseLocationScreen(platform::Platform& platform) {
  setVisible(platform, kProgressFrame, false);
  setWidth(platform, kProgressBar, 0);
  if (unpackProgress()) {
    platform.setProperty({kSetupWindowId, kProgressBar, platform::kTag},
                         platform::Value::ofText(""));  // the entries the bar followed
  }
  setVisible(platform, kPathLabel, true);
  setVisible(platform, kBrowseButton, true);
  setVisible(platform, kInstallButton, true);
}

void giveUp(platform::Platform& platform, const std::string& message) {
  if (platform.stopRequested()) {
    // closed while a step ran: the close wins over the message
    platform.endProgram(platform.closeExitCode());
    return;
  }
  showChooseLocationScreen(platform);
  platform.showMessage(languages::messageTitle().c_str(), message.c_str());
}

}  // namespace

void onInstallClicked(platform::Platform& platform) {
  setVisible(platform, kProgressFrame, true);
  setVisible(platform, kPathLabel, false);
  setVisible(platform, kBrowseButton, false);
  setVisible(platform, kInstallButton, false);
  const std::string directory = installDirectory(platform);
  logLine(runSettings().log, "install folder: " + directory);
  // The check of the program's own file takes its time from the second.
  const std::uint32_t started = platform.tickCount();
  const platform::ProgramFileCheck programFile = platform.checkProgramFile();
  if (platform.stopRequested()) {
    platform.endProgram(platform.closeExitCode());  // closed during the check: nothing written
    return;
  }
  const std::uint32_t spent = platform.tickCount() - started;
  if (!waitOrEnd(platform, spent >= kInstallWait ? 0 : static_cast<std::int32_t>(kInstallWait - spent))) {
    return;
  }
  if (programFile == platform::ProgramFileCheck::kDamaged) {
    logFailure(languages::words().damagedSetupText);
    giveUp(platform, languages::words().damagedSetupText);  // nothing written
    return;
  }

  const InstallResult result = installInto(platform, directory, InstallAsking::kMayAsk);
  switch (result.end) {
    case InstallEnd::kDeclined:
      showChooseLocationScreen(platform);  // nothing written
      return;
    case InstallEnd::kStopped:
      platform.endProgram(platform.closeExitCode());  // rolled back: ends as the close button does
      return;
    case InstallEnd::kInstalled:
      break;
    case InstallEnd::kNoRoom:
    case InstallEnd::kDamaged:
    case InstallEnd::kFailed:
      giveUp(platform, result.message);
      return;
  }
  platform.setCloseExitCode(kExitInstalled);  // installed: a close from here on is no cancel
  if (platform.stopRequested()) {
    platform.endProgram(kExitInstalled);  // closed during the commit: installed, as a close in the animation
    return;
  }
  if (unpackProgress()) {
    // The bar followed the unpacking: the finished screen at once.
    setVisible(platform, kProgressFrame, false);
    setVisible(platform, kFinishButton, true);
    return;
  }
  runProgressAnimation(platform);
}

void runProgressAnimation(platform::Platform& platform) {
  const double step = segment::setupConstants().progressStep;  // 5.0
  for (;;) {
    if (width(platform, kProgressBar) >= 500) return;
    if (!waitOrEnd(platform, 100)) return;
    const double grown = static_cast<double>(width(platform, kProgressBar)) + step;
    setWidth(platform, kProgressBar, static_cast<std::int32_t>(grown));  // toward zero
    if (width(platform, kProgressBar) >= 500) {
      setVisible(platform, kProgressFrame, false);
      setVisible(platform, kFinishButton, true);
      return;
    }
  }
}

bool waitOrEnd(platform::Platform& platform, std::int32_t milliseconds) {
  if (platform.delay(milliseconds)) return true;
  platform.endProgram(platform.closeExitCode());  // the window was closed meanwhile: end as closeButton does
  return false;
}

}  // namespace app::flow
