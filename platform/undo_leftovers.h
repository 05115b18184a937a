// What a setup ended in the middle of an install left in the undo folder
// (install_transaction.h), put back by the next install on the same
// directory before it starts.
#pragma once

#include <string>

#include "platform/install_transaction.h"

namespace platform {

// With a journal in `base` + the undo folder: every aside copy still there
// goes back to its listed path (whatever the ended install had put there is
// deleted first). With a done list: the aside copies still there are
// deleted. Then the lists and the folder go. kNone when there was no undo
// folder or all of it is gone now; otherwise the first path that could not
// be put back or removed, and the folder stays for another try.
InstallBegin putBackLeftovers(const std::string& base);

}  // namespace platform
