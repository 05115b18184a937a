// Walks a tree through the platform's listing (tree_walk_posix.cc or
// tree_walk_win32.cc) and reads every file whole.
#include "support/tree_walk.h"

#include <fstream>
#include <iterator>

#include "support/tree_walk_listing.h"

namespace testing_support {
namespace {

void walk(const std::string& native, const std::string& relative,
          std::map<std::string, std::string>& tree) {
  for (const ListedEntry& entry : listDirectory(native)) {
    const std::string path = joinNative(native, entry.name);
    if (entry.isDirectory) {
      tree[relative + entry.name + "/"] = "";
      walk(path, relative + entry.name + "/", tree);
    } else {
      std::ifstream in(path, std::ios::binary);
      tree[relative + entry.name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
}

}  // namespace

std::map<std::string, std::string> walkTree(const std::string& directory) {
  std::map<std::string, std::string> tree;
  walk(directory, "", tree);
  return tree;
}

}  // namespace testing_support
