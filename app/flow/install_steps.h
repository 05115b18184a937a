// The install into one folder, from the checks before the first write to
// the commit, shared by the window's install handler and the run without a
// window (/S). It shows nothing: it tells how it ended and, for a failure,
// the message to show or log. The steps are written to the run's log
// (run_settings.h) when there is one.
#pragma once

#include <string>

#include "platform/platform.h"

namespace app::flow {

enum class InstallEnd {
  kInstalled,  // written, unpacked and committed (a close meanwhile: see stopRequested)
  kDeclined,   // asked before an older version went over a newer one, the user said No: nothing written
  kStopped,    // the window was closed during the write or the unpacking: rolled back
  kNoRoom,     // the folder's drive has too little room: nothing written
  kDamaged,    // the setup program cannot install what it carries: nothing changed
  kFailed,     // any other failure: nothing written, or rolled back
};

struct InstallResult {
  InstallEnd end;
  std::string message;  // for every end but kInstalled and kStopped
};

// Whether the install may ask the user (the window's) or must not (a silent
// one, which refuses where the window would ask).
enum class InstallAsking { kMayAsk, kSilent };

// Installs the carried product into `directory` (no trailing '\' but a
// drive root's): the folder must exist, be reached through no link and hold
// no linked "Setup.zip", and its drive must have room for the archive and
// the unpacked product beside the files it replaces. For a product with an
// uninstaller whose installed version is newer, the window's install asks
// first (No: kDeclined) and a silent one fails with nothing written. Then
// the install transaction is begun, the archive written to
// directory + "\Setup.zip" and unpacked into directory + "\", the
// uninstaller, its record and the uninstall entry written (with an
// uninstaller), and the transaction committed. A failure
// after the begin rolls it back; the message then says that nothing was
// changed or names what could not be put back.
InstallResult installInto(platform::Platform& platform, const std::string& directory,
                          InstallAsking asking);

// Writes "failed:" and `message` to the run's log (when there is one),
// without the message's last line when it asks for another folder, which
// only the window offers.
void logFailure(const std::string& message);

// A message when `directory` or a folder on its way (its drive's root aside)
// is a link: this setup may run elevated, and a junction or symbolic link
// that anybody may plant in a new folder would have it write, and later
// delete, in a place nobody chose. Also asks about `alsoFile` when given.
std::optional<std::string> linkProblem(platform::Platform& platform, const std::string& directory,
                                       const std::string& alsoFile = "");

}  // namespace app::flow
