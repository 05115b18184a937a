// A directory's entries through readdir; lstat tells directories, so a
// symbolic link is listed as what it is, never followed.
#include <dirent.h>
#include <sys/stat.h>

#include "support/tree_walk_listing.h"

namespace testing_support {

std::vector<ListedEntry> listDirectory(const std::string& directory) {
  std::vector<ListedEntry> entries;
  DIR* listing = opendir(directory.c_str());
  if (listing == nullptr) return entries;
  while (const dirent* item = readdir(listing)) {
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (lstat(joinNative(directory, name).c_str(), &info) != 0) continue;
    entries.push_back({name, S_ISDIR(info.st_mode)});
  }
  closedir(listing);
  return entries;
}

std::string joinNative(const std::string& directory, const std::string& name) {
  return directory + "/" + name;
}

}  // namespace testing_support
