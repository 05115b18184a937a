// A directory's entries through FindFirstFileA/FindNextFileA, so names come
// back in code page 936 bytes.
#include <windows.h>

#include "support/tree_walk_listing.h"

namespace testing_support {

std::vector<ListedEntry> listDirectory(const std::string& directory) {
  std::vector<ListedEntry> entries;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return entries;
}

std::string joinNative(const std::string& directory, const std::string& name) {
  return directory + "\\" + name;
}

}  // namespace testing_support
