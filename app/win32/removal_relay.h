// The uninstaller's two processes. The uninstaller in the install folder
// cannot delete its own file while it runs, so it copies itself to the
// temporary folder and has the copy remove the product; the copy tells
// it what came of it through a pipe (the uninstaller ends with that
// code, so whoever waits for it learns the result), waits until it has
// ended, then deletes the uninstaller and the install folder when that is
// empty. The copy's own file is opened for deletion on close and the
// handle handed to the copy, so the system deletes it once the copy ends.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace app::win32 {

using RemoveInstalled = std::function<platform::RemovalOutcome(const std::string& folder)>;

// The command line of this run, as the removal role reads it: /S asks
// nothing; a copy is also given the folder, its pipe and its parent.
struct RemovalArguments {
  bool silent = false;
  std::optional<std::string> folder;  // set in the copy: the install folder, ending with '\'
  std::uintptr_t signal = 0;          // the copy's end of the pipe
  std::uintptr_t parent = 0;          // the uninstaller's process
};
RemovalArguments removalArguments();

// In the uninstaller: copies this program to the temporary folder, runs
// the copy on `folder` and waits for what it reports. A copy that cannot
// be made or started, or ends without a report, gives kNotAllRemoved with
// the uninstaller's path.
platform::RemovalOutcome relayRemoval(const std::string& folder);

// In the copy: removes the product with `remove`, reports to the
// uninstaller, and when everything went, waits for it to end and deletes
// it and the emptied folder. Gives the exit code.
int runRemovalCopy(const RemovalArguments& arguments, const RemoveInstalled& remove);

}  // namespace app::win32
