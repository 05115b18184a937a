// The finish handler: the desktop shortcut (none when the desktop directory
// cannot be had), the installed program started with the user's normal
// rights (through the desktop shell when this process is elevated), the
// archive file deleted unless it is a link now, all while the window
// answers; then the program ended. A program that cannot be started is
// reported with where it and its shortcut are.
#include <optional>
#include <string>

#include "app/flow/control_properties.h"
#include "app/flow/flow.h"
#include "app/flow/messages.h"
#include "app/languages/chosen_language.h"
#include "segment/constants_segment.h"

namespace app::flow {

std::optional<std::string> saveDesktopShortcut(platform::Platform& platform,
                                               const std::string& directory) {
  const segment::SetupConstants& constants = segment::setupConstants();
  std::optional<std::string> desktop = platform.getSpecialFolder(platform::kDesktopFolder);
  if (!desktop || desktop->empty()) return std::nullopt;
  const std::string file = *desktop + constants.shortcutFileSuffix;
  const std::string program = directory + constants.programSuffix;
  const std::string workingDirectory = directory + constants.separator;
  if (!platform.createShortcut(file.c_str(), program.c_str(), constants.shortcutDescription,
                               constants.emptyText, workingDirectory.c_str())) {
    return std::nullopt;
  }
  return file;
}

void deleteArchiveFile(platform::Platform& platform, const std::string& directory) {
  // A link put there since the install is left alone: deleting it would
  // delete what it points to under some systems.
  const std::string archiveFile = directory + segment::setupConstants().archiveFileSuffix;
  if (!platform.isLink(archiveFile.c_str())) platform.deleteFile(archiveFile.c_str());
}

void onFinishClicked(platform::Platform& platform) {
  const std::string directory = installDirectory(platform);
  const std::string program = directory + segment::setupConstants().programSuffix;

  std::optional<std::string> shortcut;
  bool started = false;
  platform.whileAnswering([&] {
    shortcut = saveDesktopShortcut(platform, directory);
    if (platform.isElevated()) {
      started = platform.runProgramAsUser(program.c_str());
    } else {
      const std::string commandLine = "\"" + program + "\"";
      started = platform.runProgram(commandLine.c_str(), false);
    }
    deleteArchiveFile(platform, directory);
  });
  if (!started) {
    platform.showMessage(languages::messageTitle().c_str(),
                         notStartedMessage(program, shortcut).c_str());
  }
  platform.endProgram(0);
}

}  // namespace app::flow
