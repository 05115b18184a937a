#include <dirent.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "support/tree_walk.h"

namespace testing_support {
namespace {

void walk(const std::string& native, const std::string& relative,
          std::map<std::string, std::string>& tree) {
  DIR* directory = opendir(native.c_str());
  if (directory == nullptr) return;
  while (const dirent* item = readdir(directory)) {
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = native + "/" + name;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      tree[relative + name + "/"] = "";
      walk(path, relative + name + "/", tree);
    } else {
      std::ifstream in(path, std::ios::binary);
      tree[relative + name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  closedir(directory);
}

}  // namespace

std::map<std::string, std::string> walkTree(const std::string& directory) {
  std::map<std::string, std::string> tree;
  walk(directory, "", tree);
  return tree;
}

}  // namespace testing_support
