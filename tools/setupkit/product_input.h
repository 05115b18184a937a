// What setupkit pack and check do with a maker's product, for them and for
// build: a tree scanned for packing, an archive checked, each failure
// printed as "setupkit <command>: ..." in the same words for every command.
#pragma once

#include <string>
#include <vector>

#include "maker/archive/archive_builder.h"
#include "maker/archive/archive_check.h"
#include "maker/product_file/product_file.h"

namespace setupkit {

// True when `path` lies in the tree below `root` (or is `root`).
bool liesInsideTree(const char* path, const char* root);

// The product file at `path` (--product), or every default when `path` is
// null. False after printing "setupkit <command>: <why>; nothing was written".
bool readProductOption(const char* command, const char* path, maker::ProductFile* product);

// Scans the product tree at `root` into *items, no time later than
// SOURCE_DATE_EPOCH when that is set; it must hold the rules' program (a
// missing one named with the product file's line when it names it). False after printing each problem and "<root> cannot be packed;
// nothing was written", or a SOURCE_DATE_EPOCH that is no count of seconds.
bool scanForPacking(const char* command, const char* root, std::vector<maker::ArchiveItem>* items,
                    const maker::ProductRules& rules = {});

// Checks the archive file at `path` as the setup program needs it: every
// property, then a pass through the reader, both reading the file in
// pieces. True when it passes; otherwise false after printing each failure
// as "<shown>: <failure>" on standard output and the summary on standard
// error, or the reason it cannot be read.
// `rules` are the product file's (its program, the room for names).
bool checkArchiveFile(const char* command, const std::string& path, const std::string& shown,
                      const maker::ProductRules& rules = {});

// The same checks, the failures given in *failures (empty when it passes)
// instead of printed. False after printing "setupkit <command>: <why>" when
// the file cannot be read.
bool archiveFileFailures(const char* command, const std::string& path,
                         const maker::ProductRules& rules, std::vector<std::string>* failures);

}  // namespace setupkit
