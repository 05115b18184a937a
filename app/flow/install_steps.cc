// The install's steps from the checks to the commit (see install_steps.h).
#include "app/flow/install_steps.h"

#include <optional>

#include "app/flow/install_size.h"
#include "app/flow/messages.h"
#include "app/flow/run_settings.h"
#include "app/flow/uninstall_setup.h"
#include "app/languages/chosen_language.h"
#include "app/setup_window.h"
#include "port/links_on_path.h"
#include "port/undo_folder.h"
#include "segment/constants_segment.h"

namespace app::flow {
namespace {

// A message when the install directory is missing or its drive is too full;
// *noRoom tells which.
std::optional<std::string> roomProblem(platform::Platform& platform, const std::string& directory,
                                       bool* noRoom) {
  *noRoom = false;
  if (!platform.pathExists(directory.c_str())) return noDirectoryMessage(directory);
  const std::uint64_t needed = bytesNeededToInstall(segment::setupConstants().archive);
  std::optional<std::uint64_t> free = platform.freeSpace(directory.c_str());
  if (free && *free < needed) {
    *noRoom = true;
    return noRoomMessage(directory, needed, *free);
  }
  return std::nullopt;  // a drive that cannot tell is left to the write
}

InstallResult failed(InstallEnd end, const std::string& message) {
  logFailure(message);
  return {end, message};
}

InstallResult stopped(platform::Platform& platform) {
  platform.rollBackInstall();
  logLine(runSettings().log, "stopped: the window was closed; rolled back");
  return {InstallEnd::kStopped, ""};
}

}  // namespace

void logFailure(const std::string& message) {
  std::string logged = message;
  const std::string hint = languages::words().chooseAnotherText;
  if (logged.size() >= hint.size() && logged.compare(logged.size() - hint.size(), hint.size(), hint) == 0) {
    logged.resize(logged.size() - hint.size());
  }
  logLine(runSettings().log, "failed:\n" + logged);
}

std::optional<std::string> linkProblem(platform::Platform& platform, const std::string& directory,
                                       const std::string& alsoFile) {
  std::optional<std::string> link = port::firstLinkOnPath(
      directory, port::rootLength(directory), [&](const char* path) { return platform.isLink(path); });
  if (!link && !alsoFile.empty() && platform.isLink(alsoFile.c_str())) link = alsoFile;
  if (!link) return std::nullopt;
  return linkMessage(*link);
}

InstallResult installInto(platform::Platform& platform, const std::string& directory,
                          InstallAsking asking) {
  const segment::SetupConstants& constants = segment::setupConstants();
  InstallLog* log = runSettings().log;
  const std::string archiveFile = directory + constants.archiveFileSuffix;
  if (std::optional<std::string> problem = linkProblem(platform, directory, archiveFile)) {
    return failed(InstallEnd::kFailed, *problem);
  }
  bool noRoom = false;
  if (std::optional<std::string> problem = roomProblem(platform, directory, &noRoom)) {
    return failed(noRoom ? InstallEnd::kNoRoom : InstallEnd::kFailed, *problem);
  }
  if (const std::optional<std::string> newer = newerInstalledVersion(platform)) {
    const std::string& carried = setupOptions().version;
    if (asking == InstallAsking::kSilent) {
      return failed(InstallEnd::kFailed, newerInstalledMessage(*newer, carried));
    }
    if (!platform.askYesNo(languages::messageTitle().c_str(),
                           olderVersionQuestion(*newer, carried).c_str())) {
      logLine(log, "declined: a newer version is installed");
      return {InstallEnd::kDeclined, ""};
    }
  }
  planUninstallParts(platform, directory);
  // From here on a failure undoes the install: the directory is left as it
  // was before.
  const std::string destination = directory + constants.separator;
  const platform::InstallBegin begun = platform.beginInstall(
      destination.c_str(), archiveFile.c_str(), constants.payloadArchive);
  if (begun.failure != platform::BeginFailure::kNone) {
    const InstallEnd end = begun.failure == platform::BeginFailure::kProductNamesUndoFolder
                               ? InstallEnd::kDamaged
                               : InstallEnd::kFailed;
    return failed(end, beginFailedMessage(begun));
  }
  if (platform.stopRequested()) return stopped(platform);  // closed while the install began
  logLine(log, "writing: " + archiveFile);
  platform::WriteOutcome write = platform.writeToFile(archiveFile.c_str(), constants.payloadArchive);
  if (platform.stopRequested()) return stopped(platform);
  if (!write.written) {
    return failed(InstallEnd::kFailed,
                  writeFailedMessage(archiveFile, write.reason, undoNote(platform.rollBackInstall())));
  }
  logLine(log, "unpacking into: " + destination);
  platform::ExtractOutcome unpack = platform.extractArchive(
      {kSetupWindowId, kZipComponent}, archiveFile.c_str(), destination.c_str());
  if (platform.stopRequested()) return stopped(platform);
  if (unpack.result != 1) {
    const std::string note = undoNote(platform.rollBackInstall());
    return failed(InstallEnd::kFailed,
                  unpack.link.empty() ? unpackFailedMessage(archiveFile, unpack.reason, note)
                                      : linkMessage(unpack.link, note));
  }
  if (const std::optional<std::string> problem = writeUninstallParts(platform)) {
    return failed(InstallEnd::kFailed, *problem);  // rolled back
  }
  if (platform.stopRequested()) return stopped(platform);  // closed while the uninstaller was written
  if (!platform.commitInstall()) {
    return failed(InstallEnd::kFailed, commitFailedMessage(destination + port::kUndoFolderName,
                                                           undoNote(platform.rollBackInstall())));
  }
  logLine(log, "installed: " + directory);
  return {InstallEnd::kInstalled, ""};
}

}  // namespace app::flow
