// What an install is about to change in its install directory, found before
// anything is written by walking the product archive's entries as the
// extract operation will: the files it would replace, the files and the
// directories it would create. The walk ends where the extraction would
// stop before writing anything of an entry: at a name it refuses or a link
// on the entry's way below the destination.
#pragma once

#include <optional>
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
  std::optional<std::string> refusedName;  // the first entry whose name the extraction refuses
  // Everything of the product, there before or not, in archive order.
  std::vector<std::string> productFiles;
  std::vector<std::string> productDirectories;  // each after its parent
};

// What an install with an uninstaller changes besides the product's files.
struct InstallExtras {
  std::vector<std::string> written;  // files it writes after the unpacking (relative)
  std::vector<std::string> dropped;  // files the version installed before had and this one
                                     // has not (relative): moved aside, never written again
};

// The plan for unpacking `archive` (the carried product, read through the
// reader from memory) into `destination` after writing the archive file
// `archiveName` (relative, "Setup.zip") there. An entry whose path is
// already taken by a directory where a file would go, or the same path
// twice (in any letter case), is counted once and never as replaced. The
// extras' written files count as the archive file does; a dropped file is
// counted as replaced when it is there, is a file, is reached through no
// link and the product does not have it (in any letter case). An archive
// whose names the extraction refuses before writing anything
// (zip_component::archiveNamesRefusal) gives an empty plan with the first
// such entry's stored name in refusedName. Asks port::current() whether
// paths exist and are links, nothing else.
InstallPlan planInstall(const std::string& destination, const std::string& archiveName,
                        const segment::ByteBlockView& archive, const InstallExtras& extras = {});

}  // namespace platform
