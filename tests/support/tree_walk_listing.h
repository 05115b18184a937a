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

}  // namespace testing_support
