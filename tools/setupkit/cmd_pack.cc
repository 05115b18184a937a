// setupkit pack DIR ARCHIVE: packs a maker's product tree.
#include <cstdio>
#include <string>
#include <vector>

#include "payload/product_tree.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/pack_progress.h"

namespace setupkit {

int runPack(int argc, char** argv) {
  if (argc != 2) return usageError(commandNamed("pack"));
  std::vector<payload::ArchiveItem> items;
  std::vector<std::string> problems;
  if (!payload::scanProductTree(argv[0], &items, &problems)) {
    for (const std::string& problem : problems) {
      std::fprintf(stderr, "setupkit pack: %s\n", problem.c_str());
    }
    std::fprintf(stderr, "setupkit pack: %s cannot be packed; nothing was written\n", argv[0]);
    return 1;
  }
  return packWithProgress("pack", argv[1], items);
}

}  // namespace setupkit
