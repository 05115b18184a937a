// A directory's entries through readdir; lstat tells directories, so a
// symbolic link is listed as what it is, never followed.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>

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

std::string fileStamp(const std::string& nativePath, bool /*creationTime: not kept*/) {
  struct stat info {};
  if (lstat(nativePath.c_str(), &info) != 0) return "<no stat>";
  char line[96];
  // Read-only is the absence of write bits, as the port maps it.
  std::snprintf(line, sizeof line, "read-only=%d modified=%lld.%09ld",
                (info.st_mode & 0222) == 0 ? 1 : 0,
                static_cast<long long>(info.st_mtim.tv_sec), info.st_mtim.tv_nsec);
  return line;
}

}  // namespace testing_support
