// The browse handler. The folder dialog's Cancel keeps the install
// directory: it never blanks the caption or reopens the dialog, so the
// install directory is never empty and the user is never trapped.
#include <optional>
#include <string>

#include "app/flow/control_properties.h"
#include "app/flow/flow.h"
#include "segment/constants_segment.h"

namespace app::flow {

void onBrowseClicked(platform::Platform& platform) {
  std::optional<std::string> chosen =
      platform.browseForFolder(segment::setupConstants().folderDialogTitle);
  if (chosen && !chosen->empty()) setInstallDirectory(platform, *chosen);
}

}  // namespace app::flow
