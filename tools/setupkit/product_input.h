// What setupkit pack and check do with a maker's product, for them and for
// build: a tree scanned for packing, an archive checked, each failure
// printed as "setupkit <command>: ..." in the same words for every command.
#pragma once

#include <string>
#include <vector>

#include "maker/archive_builder.h"

namespace setupkit {

// True when `path` lies in the tree below `root` (or is `root`).
bool liesInsideTree(const char* path, const char* root);

// Scans the product tree at `root` into *items, no time later than
// SOURCE_DATE_EPOCH when that is set. False after printing each problem and
// "<root> cannot be packed; nothing was written", or a SOURCE_DATE_EPOCH
// that is no count of seconds.
bool scanForPacking(const char* command, const char* root,
                    std::vector<maker::ArchiveItem>* items);

// Checks the archive file at `path` as the setup program needs it: every
// property, then a pass through the reader, both reading the file in
// pieces. True when it passes; otherwise false after printing each failure
// as "<shown>: <failure>" on standard output and the summary on standard
// error, or the reason it cannot be read.
bool checkArchiveFile(const char* command, const std::string& path, const std::string& shown);

}  // namespace setupkit
