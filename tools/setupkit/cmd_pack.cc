// setupkit pack DIR ARCHIVE: packs a maker's product tree.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "payload/product_tree.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/pack_progress.h"

namespace setupkit {
namespace {

// True when `archive` lies in the tree below `root`: the scan would then
// take an earlier archive there, or the one being written, for a product file.
bool liesInsideTree(const char* archive, const char* root) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path tree = fs::weakly_canonical(fs::u8path(root), error);
  if (error) return false;
  if (!tree.has_filename()) tree = tree.parent_path();  // "dir/" names dir
  const fs::path file = fs::weakly_canonical(fs::u8path(archive), error);
  if (error) return false;
  return std::mismatch(tree.begin(), tree.end(), file.begin(), file.end()).first == tree.end();
}

}  // namespace

int runPack(int argc, char** argv) {
  PackOptions options;
  const int next = takePackOptions(argc, argv, /*takesProgram=*/false, &options);
  if (next < 0 || argc - next != 2) return usageError(commandNamed("pack"));
  const char* root = argv[next];
  const char* archive = argv[next + 1];
  if (liesInsideTree(archive, root)) {
    std::fprintf(stderr,
                 "setupkit pack: %s lies inside %s, the tree being packed; write the archive "
                 "elsewhere; nothing was written\n",
                 archive, root);
    return 1;
  }
  std::vector<payload::ArchiveItem> items;
  std::vector<std::string> problems;
  if (!payload::scanProductTree(root, &items, &problems)) {
    for (const std::string& problem : problems) {
      std::fprintf(stderr, "setupkit pack: %s\n", problem.c_str());
    }
    std::fprintf(stderr, "setupkit pack: %s cannot be packed; nothing was written\n", root);
    return 1;
  }
  return packWithProgress("pack", archive, items, options);
}

}  // namespace setupkit
