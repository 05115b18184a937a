// Start-up: the start procedure and the creation handler, which proposes
// the default install directory.
#include "app/flow/control_properties.h"
#include "app/flow/flow.h"
#include "payload/constants_segment.h"

namespace app::flow {

int startProcedure() { return 0; }

void onCreated(platform::Platform& platform) {
  const payload::SetupConstants& constants = payload::setupConstants();
  platform.createDirectory(constants.preferredDirectory);
  if (platform.pathExists(constants.preferredDirectory)) {
    setInstallDirectory(platform, constants.preferredDirectory);
    return;
  }
  if (!platform.pathExists(constants.fallbackParent)) {
    platform.createDirectory(constants.fallbackParent);
  }
  platform.createDirectory(constants.fallbackDirectory);
  setInstallDirectory(platform, constants.fallbackDirectory);
}

}  // namespace app::flow
