// Walks a tree through the platform's listing (tree_walk_posix.cc or
// tree_walk_win32.cc) and reads every file whole.
#include "support/tree_walk.h"

#include <fstream>
#include <iterator>

#include "support/tree_walk_listing.h"

namespace testing_support {
namespace {

// What precedes a file's bytes in the map: nothing, a stamp without the creation time, or a stamp
// with it.
enum class Stamps { kNone, kModification, kAll };

// Uses `native` to reach the disk and `relative` as the key prefix, which is empty or ends in '/'.
// A directory a holding b.txt gives the keys "a/" and "a/b.txt".
void walk(const std::string& native, const std::string& relative, Stamps stamps,
          std::map<std::string, std::string>& tree) {
  for (const ListedEntry& entry : listDirectory(native)) {
    const std::string path = joinNative(native, entry.name);
    if (entry.isDirectory) {
      tree[relative + entry.name + "/"] = "";
      walk(path, relative + entry.name + "/", stamps, tree);
    } else {
      // Binary mode keeps line endings as they are on disk. A file that cannot be opened yields no
      // bytes but still gets its key.
      std::ifstream in(path, std::ios::binary);
      std::string value =
          stamps == Stamps::kNone ? "" : fileStamp(path, stamps == Stamps::kAll) + "\n";
      tree[relative + entry.name] = value + std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
}

}  // namespace

std::map<std::string, std::string> walkTree(const std::string& directory) {
  std::map<std::string, std::string> tree;
  walk(directory, "", Stamps::kNone, tree);
  return tree;
}

std::map<std::string, std::string> snapshotTree(const std::string& directory,
                                                bool creationTimes) {
  std::map<std::string, std::string> tree;
  walk(directory, "", creationTimes ? Stamps::kAll : Stamps::kModification, tree);
  return tree;
}

}  // namespace testing_support
