// A directory's entries through FindFirstFileA/FindNextFileA, so names come
// back in code page 936 bytes.
#include <windows.h>

#include "platform/win32/owned.h"
#include "support/tree_walk_listing.h"

namespace testing_support {

std::vector<ListedEntry> listDirectory(const std::string& directory) {
  std::vector<ListedEntry> entries;
  WIN32_FIND_DATAA found;
  const platform::win32::Owned<platform::win32::FileSearch> search(
      FindFirstFileA((directory + "\\*").c_str(), &found));
  if (!search) return entries;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(search.get(), &found));
  return entries;
}

std::string joinNative(const std::string& directory, const std::string& name) {
  return directory + "\\" + name;
}

}  // namespace testing_support
