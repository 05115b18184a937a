// Turns a maker's directory tree into the entries of a product archive, for
// `setupkit pack`: every directory before its contents, names in code page
// 936, times from the files, contents read when the builder asks for them.
// The port has no directory listing, so this file walks the tree with
// std::filesystem.
#pragma once

#include <string>
#include <vector>

#include "maker/archive/archive_builder.h"
#include "maker/archive/archive_check.h"

namespace maker {

// Fills *items with the tree below `root` (the root itself is not an entry):
// in each directory its files, then each subdirectory followed by its
// contents, both sorted by name. Every file entry's times are the file's
// modification time (the one time every platform keeps). False, with one
// line per problem in *problems, when the tree cannot be packed: it cannot
// be read; a name has no code page 936 form or breaks a name rule
// (name_rules.h); two names differ only in case; an entry is a symbolic link
// or a special file; a file is empty or 2 GiB or larger; or there is no
// `program` (an entry name, '/' separated, code page 936; case aside), a
// problem that names `programNamedAt` ("FILE:LINE: program") when given.
bool scanProductTree(const std::string& root, std::vector<ArchiveItem>* items,
                     std::vector<std::string>* problems,
                     const std::string& program = kDefaultProgramEntry,
                     const std::string& programNamedAt = "");

}  // namespace maker
