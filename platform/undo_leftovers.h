// What a setup ended in the middle of an install left in the undo folder
// (install_transaction.h), put back when the next setup starts and again
// before the next install on the same directory begins.
#pragma once

#include <string>

#include "platform/install_transaction.h"

namespace platform {

// With no undo folder at the root of `base` (the install directory ending
// with '\'): kNone, and nothing is touched. Otherwise the folder is first
// checked whole, before anything is moved or deleted:
// - no link on the way to the install directory, and neither the undo
//   folder, its lists nor any aside copy a link (kLinkInTheWay, the link);
// - the folder a directory, its lists and copies plain files, every name of
//   its lists one that this setup could have written (undo_entry_rules.h)
//   and each named once as Windows reads names (kUntrustedUndoFolder, the
//   folder: it is not used, and it may be deleted);
// - no link on the way below the install directory to any listed path
//   (kLinkInTheWay, the link).
// Then, with a journal: the files and directories it lists as created are
// deleted (the directories last, deepest first) and every aside copy still
// there goes back to its listed path, replacing what an ended install put
// there. With a done list: the aside copies still there are deleted. Then
// the lists and the folder go. kNone when all of it is gone now; otherwise
// the first path that could not be put back or removed
// (kLeftoverNotCleared), and the folder stays for another try.
InstallBegin putBackLeftovers(const std::string& base);

}  // namespace platform
