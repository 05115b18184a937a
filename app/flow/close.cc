// The close handler, for the close button and the window's close request
// (Esc, the system's close): ends the program at once. On the finished
// screen the install is done, and its archive file is deleted first, as the
// finish does; on any other screen nothing is cleaned up and no shortcut is
// made.
#include "app/flow/control_properties.h"
#include "app/flow/flow.h"
#include "segment/constants_segment.h"

namespace app::flow {

void onCloseClicked(platform::Platform& platform) {
  if (isVisible(platform, kFinishButton)) deleteArchiveFile(platform);
  platform.endProgram(0);
}

}  // namespace app::flow
