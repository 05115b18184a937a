// Start-up: the start procedure and the creation handler, which proposes
// the install directory: the one the command line named, else the
// installed version's folder, else the default (its machine-wide defaults are stored texts of the constants segment,
// written in maker/text/flow_texts_and_defaults.txt; a per-user setup's is
// in the user's own program folder), and puts back there what an install
// ended in the middle left.
#include "app/flow/control_properties.h"
#include "app/flow/flow.h"
#include "app/flow/install_steps.h"
#include "app/flow/run_settings.h"
#include "app/flow/uninstall_setup.h"
#include "port/characters.h"
#include "port/links_on_path.h"
#include "port/own_program_file.h"
#include "port/port.h"
#include "segment/constants_segment.h"

namespace app::flow {
namespace {

inline constexpr char kUserProgramsFolder[] = "\\Programs";

// The product's folder name: the last name of the stored fallback
// directory.
std::string productFolderName() {
  const std::string fallback = segment::setupConstants().fallbackDirectory;
  return fallback.substr(port::folderOfPath(fallback).size());
}

std::string machineDefaultDirectory(platform::Platform& platform) {
  const segment::SetupConstants& constants = segment::setupConstants();
  platform.createDirectory(constants.preferredDirectory);
  if (platform.pathExists(constants.preferredDirectory)) return constants.preferredDirectory;
  if (!platform.pathExists(constants.fallbackParent)) {
    platform.createDirectory(constants.fallbackParent);
  }
  platform.createDirectory(constants.fallbackDirectory);
  return constants.fallbackDirectory;
}

// %LOCALAPPDATA%\Programs\NAME; empty when the system gives no such folder.
std::string userDefaultDirectory(platform::Platform& platform) {
  std::optional<std::string> local = platform.getSpecialFolder(platform::kLocalAppDataFolder);
  if (!local || local->empty()) return "";
  const std::string programs = *local + kUserProgramsFolder;
  const std::string directory = programs + "\\" + productFolderName();
  makeDirectoryTree(platform, directory);
  return directory;
}

}  // namespace

int startProcedure() { return 0; }

std::string makeDefaultDirectory(platform::Platform& platform) {
  const std::string made = runSettings().options.scope == segment::InstallScope::kUser
                               ? userDefaultDirectory(platform)
                               : machineDefaultDirectory(platform);
  return installedFolder(platform).value_or(made);  // an upgrade goes where the installed version is
}

std::optional<std::string> makeDirectoryTree(platform::Platform& platform,
                                             const std::string& directory) {
  if (std::optional<std::string> link = linkProblem(platform, directory)) return link;
  const auto make = [&](const std::string& folder) {
    if (!platform.pathExists(folder.c_str())) platform.createDirectory(folder.c_str());
  };
  // The path up to each '\' that follows a name, read by characters (a trail
  // byte 0x5C is none), then the whole path unless it ends with one.
  const std::size_t root = port::rootLength(directory);
  bool afterName = false;
  for (std::size_t at = root; at < directory.size();
       at += port::characterLength(directory.data(), at, directory.size())) {
    const bool separator = port::singleByteAt(directory.data(), at, directory.size()) == '\\';
    if (separator && afterName) make(directory.substr(0, at));
    afterName = !separator;
  }
  if (afterName) make(directory);
  return std::nullopt;
}

void onCreated(platform::Platform& platform) {
  platform.setCloseExitCode(cancelledExitCode());
  const std::string& named = runSettings().directory;
  if (named.empty()) {
    setInstallDirectory(platform, makeDefaultDirectory(platform));
  } else {
    makeDirectoryTree(platform, named);  // a folder that cannot be made is reported at the install
    setInstallDirectory(platform, named);
  }
  // A failure leaves the folder as it is; the install's begin tries again
  // and tells.
  platform.putBackLeftovers(installDirectory(platform).c_str());
}

}  // namespace app::flow
