// What an install is about to change in its install directory, found before
// anything is written by walking the product archive's entries as the
// extract operation will: the files it would replace, the files and the
// directories it would create. The walk ends where the extraction would
// stop before writing anything of an entry: at a name it refuses or a link
// on the entry's way below the destination.
#pragma once

#include <string>
#include <vector>

#include "segment/byte_block.h"

namespace platform {

struct InstallPlan {
  // Paths relative to the destination (which ends with '\'), as the
  // extraction joins them.
  std::vector<std::string> replaced;     // files there now (the archive file first, when there)
  std::vector<std::string> created;      // files not there now
  std::vector<std::string> directories;  // directories not there now, each after its parent
  bool namesUndoFolder = false;          // an entry would land in the undo folder
};

// The plan for unpacking `archive` (the carried product, read through the
// reader from memory) into `destination` after writing the archive file
// `archiveName` (relative, "Setup.zip") there. An entry whose path is
// already taken by a directory where a file would go, or the same path
// twice (in any letter case), is counted once and never as replaced. Asks
// port::current() whether paths exist and are links, nothing else.
InstallPlan planInstall(const std::string& destination, const std::string& archiveName,
                        const segment::ByteBlockView& archive);

}  // namespace platform
