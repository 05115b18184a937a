#include <windows.h>

#include <fstream>
#include <iterator>

#include "support/tree_walk.h"

namespace testing_support {
namespace {

void walk(const std::string& native, const std::string& relative,
          std::map<std::string, std::string>& tree) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((native + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    const std::string path = native + "\\" + name;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      tree[relative + name + "/"] = "";
      walk(path, relative + name + "/", tree);
    } else {
      std::ifstream in(path, std::ios::binary);
      tree[relative + name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

}  // namespace

std::map<std::string, std::string> walkTree(const std::string& directory) {
  std::map<std::string, std::string> tree;
  walk(directory, "", tree);
  return tree;
}

}  // namespace testing_support
