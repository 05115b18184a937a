// The browse handler. The folder dialog's Cancel keeps the install
// directory: it never blanks the caption or reopens the dialog, so the
// install directory is never empty and the user is never trapped. A folder
// whose path the program cannot use (code page 936 cannot hold its name)
// is refused with one message, and the dialog opens again, the install
// directory kept as for a cancel.
#include "app/flow/control_properties.h"
#include "app/flow/flow.h"
#include "app/flow/uninstall_setup.h"
#include "app/languages/chosen_language.h"
#include "segment/constants_segment.h"

namespace app::flow {

void onBrowseClicked(platform::Platform& platform) {
  using Outcome = platform::FolderChoice::Outcome;
  for (;;) {
    const platform::FolderChoice chosen =
        platform.browseForFolder(languages::folderDialogTitle());
    if (chosen.outcome == Outcome::kNameUnusable) {
      platform.showMessage(languages::messageTitle().c_str(), languages::words().unusableFolderText);
      continue;
    }
    if (chosen.outcome == Outcome::kChosen && !chosen.path.empty()) {
      setInstallDirectory(platform, installFolderFor(platform, chosen.path));
    }
    return;
  }
}

}  // namespace app::flow
