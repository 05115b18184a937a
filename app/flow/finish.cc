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

void onFinishClicked(platform::Platform& platform) {
  const segment::SetupConstants& constants = segment::setupConstants();
  const std::string directory = installDirectory(platform);
  const std::string program = directory + constants.programSuffix;

  std::optional<std::string> shortcut;
  bool started = false;
  platform.whileAnswering([&] {
    std::optional<std::string> desktop = platform.getSpecialFolder(platform::kDesktopFolder);
    if (desktop && !desktop->empty()) {
      const std::string file = *desktop + constants.shortcutFileSuffix;
      const std::string workingDirectory = directory + constants.separator;
      if (platform.createShortcut(file.c_str(), program.c_str(), constants.shortcutDescription,
                                  constants.emptyText, workingDirectory.c_str())) {
        shortcut = file;
      }
    }
    if (platform.isElevated()) {
      started = platform.runProgramAsUser(program.c_str());
    } else {
      const std::string commandLine = "\"" + program + "\"";
      started = platform.runProgram(commandLine.c_str(), false);
    }
    deleteArchiveFile(platform);
  });
  if (!started) {
    platform.showMessage(languages::messageTitle().c_str(),
                         notStartedMessage(program, shortcut).c_str());
  }
  platform.endProgram(0);
}

void deleteArchiveFile(platform::Platform& platform) {
  const std::string archiveFile =
      installDirectory(platform) + segment::setupConstants().archiveFileSuffix;
  if (!platform.isLink(archiveFile.c_str())) platform.deleteFile(archiveFile.c_str());
}

}  // namespace app::flow
