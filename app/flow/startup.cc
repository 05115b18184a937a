// Start-up: the start procedure and the creation handler, which proposes
// the default install directory (its defaults are stored texts of the
// constants segment, written in maker/text/flow_texts_and_defaults.txt) and
// puts back there what an install ended in the middle left.
#include "app/flow/control_properties.h"
#include "app/flow/flow.h"
#include "app/flow/uninstall_setup.h"
#include "segment/constants_segment.h"

namespace app::flow {

int startProcedure() { return 0; }

namespace {

void proposeDefaultDirectory(platform::Platform& platform) {
  const segment::SetupConstants& constants = segment::setupConstants();
  platform.createDirectory(constants.preferredDirectory);
  if (platform.pathExists(constants.preferredDirectory)) {
    setInstallDirectory(platform, constants.preferredDirectory);
    proposeInstalledFolder(platform);
    return;
  }
  if (!platform.pathExists(constants.fallbackParent)) {
    platform.createDirectory(constants.fallbackParent);
  }
  platform.createDirectory(constants.fallbackDirectory);
  setInstallDirectory(platform, constants.fallbackDirectory);
  proposeInstalledFolder(platform);
}

}  // namespace

void onCreated(platform::Platform& platform) {
  proposeDefaultDirectory(platform);
  // A failure leaves the folder as it is; the install's begin tries again
  // and tells.
  platform.putBackLeftovers(installDirectory(platform).c_str());
}

}  // namespace app::flow
