// Removing an installed product: what its install record lists, and only
// that. The uninstaller runs it; the record and the uninstaller itself are
// its caller's to remove once this has gone through.
#pragma once

#include <string>
#include <vector>

#include "platform/install_record.h"

namespace platform {

// Removes from `folder` (the install folder, ending with '\') every file
// the record lists that is there, read-only or not and changed or not:
// the product's files are the product's, whoever edited them since. A file
// is only deleted when no link lies on its way from the folder down and it
// is no link itself: what a link leads to is somebody else's, and the link
// stays. Then the desktop shortcut when it is a ".lnk" file (not a link), then
// the listed directories, deepest first, each when it is empty (a
// directory that holds files the install did not write stays, with them).
// Returns the full paths of the listed files and the shortcut that are
// still there and could not be deleted (in use, access denied); empty when
// everything listed is gone. Through port::current().
std::vector<std::string> removeInstalled(const std::string& folder, const InstallRecord& record);

}  // namespace platform
