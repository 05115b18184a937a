// Lists a directory tree with the platform's narrow calls, so that names come
// back as the bytes the port wrote (code page 936 on Windows, as they are on
// POSIX) rather than through a wide or UTF-8 conversion.
#pragma once

#include <map>
#include <string>

namespace testing_support {

// Everything below `directory` (native form, no trailing separator): relative
// paths with '/' separators, directories ending in '/' and mapped to "",
// files mapped to their bytes. Empty when the directory cannot be read.
std::map<std::string, std::string> walkTree(const std::string& directory);

// walkTree with each file's bytes after a first line that holds what the
// platform keeps of it besides (fileStamp): so two snapshots are equal when
// the trees are equal byte for byte with attributes and times. Directories
// map to "": their times change with what comes and goes inside them.
std::map<std::string, std::string> snapshotTree(const std::string& directory,
                                                bool creationTimes = true);

}  // namespace testing_support
