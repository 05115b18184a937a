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
#include "app/flow/flow.h"
#include "app/flow/install_size.h"
#include "app/flow/messages.h"
#include "app/flow/uninstall_setup.h"
#include "app/flow/unpack_progress.h"
#include "app/languages/chosen_language.h"
#include "port/links_on_path.h"
#include "port/undo_folder.h"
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
    platform.endProgram(0);  // closed while a step ran: the close wins over the message
    return;
  }
  showChooseLocationScreen(platform);
  platform.showMessage(languages::messageTitle().c_str(), message.c_str());
}

// A message when the install directory or a folder on its way (its drive's
// root aside) is a link, or when the archive file already there is one: this
// setup runs elevated, and a junction or symbolic link that anybody may
// plant in a new folder such as D:\Brisolan would have it write, and later
// delete, in a place nobody chose.
std::optional<std::string> linkProblem(platform::Platform& platform, const std::string& archiveFile) {
  const std::string directory = installDirectory(platform);
  std::optional<std::string> link = port::firstLinkOnPath(
      directory, port::rootLength(directory), [&](const char* path) { return platform.isLink(path); });
  if (!link && platform.isLink(archiveFile.c_str())) link = archiveFile;
  if (!link) return std::nullopt;
  return linkMessage(*link);
}

// A message when the install directory is missing or its drive is too full.
std::optional<std::string> roomProblem(platform::Platform& platform) {
  const std::string directory = installDirectory(platform);
  if (!platform.pathExists(directory.c_str())) return noDirectoryMessage(directory);
  const std::uint64_t needed = bytesNeededToInstall(segment::setupConstants().archive);
  std::optional<std::uint64_t> free = platform.freeSpace(directory.c_str());
  if (free && *free < needed) return noRoomMessage(directory, needed, *free);
  return std::nullopt;  // a drive that cannot tell is left to the write
}

// The window was closed during the write or the unpacking: the install is
// undone, as after a failure, and the program ends as the close button ends it.
void endAfterStop(platform::Platform& platform) {
  platform.rollBackInstall();
  platform.endProgram(0);
}

}  // namespace

void onInstallClicked(platform::Platform& platform) {
  const segment::SetupConstants& constants = segment::setupConstants();
  setVisible(platform, kProgressFrame, true);
  setVisible(platform, kPathLabel, false);
  setVisible(platform, kBrowseButton, false);
  setVisible(platform, kInstallButton, false);
  // The check of the program's own file takes its time from the second.
  const std::uint32_t started = platform.tickCount();
  const platform::ProgramFileCheck programFile = platform.checkProgramFile();
  if (platform.stopRequested()) {
    platform.endProgram(0);  // closed during the check: nothing written
    return;
  }
  const std::uint32_t spent = platform.tickCount() - started;
  if (!waitOrEnd(platform, spent >= kInstallWait ? 0 : static_cast<std::int32_t>(kInstallWait - spent))) {
    return;
  }
  if (programFile == platform::ProgramFileCheck::kDamaged) {
    giveUp(platform, languages::words().damagedSetupText);  // nothing written
    return;
  }

  const std::string archiveFile = installDirectory(platform) + constants.archiveFileSuffix;
  std::optional<std::string> problem = linkProblem(platform, archiveFile);
  if (!problem) problem = roomProblem(platform);
  if (problem) {
    giveUp(platform, *problem);
    return;
  }
  if (!olderOverNewerAccepted(platform)) {
    showChooseLocationScreen(platform);  // nothing written
    return;
  }
  planUninstallParts(platform);
  // From here on a failure undoes the install: the directory is left as it
  // was before the click.
  const std::string destination = installDirectory(platform) + constants.separator;
  const platform::InstallBegin begun = platform.beginInstall(
      destination.c_str(), archiveFile.c_str(), constants.payloadArchive);
  if (begun.failure != platform::BeginFailure::kNone) {
    giveUp(platform, beginFailedMessage(begun));
    return;
  }
  if (platform.stopRequested()) {
    endAfterStop(platform);  // closed while the install began
    return;
  }
  platform::WriteOutcome write = platform.writeToFile(archiveFile.c_str(), constants.payloadArchive);
  if (platform.stopRequested()) {
    endAfterStop(platform);  // closed during the write
    return;
  }
  if (!write.written) {
    giveUp(platform, writeFailedMessage(archiveFile, write.reason, undoNote(platform.rollBackInstall())));
    return;
  }
  platform::ExtractOutcome unpack = platform.extractArchive(
      {kSetupWindowId, kZipComponent}, archiveFile.c_str(), destination.c_str());
  if (platform.stopRequested()) {
    endAfterStop(platform);  // closed during the unpacking, which stopped after an entry
    return;
  }
  if (unpack.result != 1) {
    const std::string note = undoNote(platform.rollBackInstall());
    giveUp(platform, unpack.link.empty() ? unpackFailedMessage(archiveFile, unpack.reason, note)
                                         : linkMessage(unpack.link, note));
    return;
  }
  if (const std::optional<std::string> failed = writeUninstallParts(platform)) {
    giveUp(platform, *failed);  // rolled back
    return;
  }
  if (platform.stopRequested()) {
    endAfterStop(platform);  // closed while the uninstaller was written
    return;
  }
  if (!platform.commitInstall()) {
    giveUp(platform, commitFailedMessage(destination + port::kUndoFolderName,
                                         undoNote(platform.rollBackInstall())));
    return;
  }
  if (platform.stopRequested()) {
    platform.endProgram(0);  // closed during the commit: installed, as a close in the animation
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
  platform.endProgram(0);  // the window was closed meanwhile: end as closeButton does
  return false;
}

}  // namespace app::flow
