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

}  // namespace testing_support
