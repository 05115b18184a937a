// setupkit pack DIR ARCHIVE: packs a maker's product tree.
#include <cstdio>
#include <string>
#include <vector>

#include "payload/product_tree.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/pack_progress.h"

namespace setupkit {

int runPack(int argc, char** argv) {
  PackOptions options;
  const int next = takePackOptions(argc, argv, /*takesProgram=*/false, &options);
  if (next < 0 || argc - next != 2) return usageError(commandNamed("pack"));
  const char* root = argv[next];
  std::vector<payload::ArchiveItem> items;
  std::vector<std::string> problems;
  if (!payload::scanProductTree(root, &items, &problems)) {
    for (const std::string& problem : problems) {
      std::fprintf(stderr, "setupkit pack: %s\n", problem.c_str());
    }
    std::fprintf(stderr, "setupkit pack: %s cannot be packed; nothing was written\n", root);
    return 1;
  }
  return packWithProgress("pack", argv[next + 1], items, options);
}

}  // namespace setupkit
