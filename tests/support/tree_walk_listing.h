// One directory's entries as the platform lists them, for tree_walk.cc.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ListedEntry {
  std::string name;  // as the platform's narrow call returns it; never "." or ".."
  bool isDirectory;
};

// The entries of `directory` (native form), and the native path of an entry
// inside it. Empty when the directory cannot be read.
std::vector<ListedEntry> listDirectory(const std::string& directory);
std::string joinNative(const std::string& directory, const std::string& name);

// A file's attributes and times as one line: on Windows its attributes and
// its modification time (and, when asked, its creation time), on POSIX whether it
// has no write bits (the port's read-only) and its modification time to the
// nanosecond.
std::string fileStamp(const std::string& nativePath, bool creationTime);

}  // namespace testing_support
