// The close handler, for the close button and the window's close request
// (Esc, the system's close): ends the program at once, with the platform's
// close code (1 for a setup that takes unattended runs, until its install
// has ended). On the finished screen the install is done, and its archive
// file is deleted first, as the finish does; on any other screen nothing is
// cleaned up and no shortcut is made.
#include "app/flow/control_properties.h"
#include "app/flow/flow.h"

namespace app::flow {

void onCloseClicked(platform::Platform& platform) {
  if (isVisible(platform, kFinishButton)) deleteArchiveFile(platform, installDirectory(platform));
  platform.endProgram(platform.closeExitCode());
}

}  // namespace app::flow
