// setupkit pack [--product PRODUCT.toml] DIR ARCHIVE: packs a maker's
// product tree, which must hold the product file's program.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/setupkit/standard_output.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/pack_progress.h"
#include "tools/setupkit/product_input.h"

namespace setupkit {

int runPack(int argc, char** argv) {
  PackOptions options;
  const int next = takePackOptions(argc, argv, /*takesProgram=*/false, &options);
  if (next < 0 || argc - next != 2) return usageError(commandNamed("pack"));
  const char* root = argv[next];
  const char* archive = argv[next + 1];
  // The scan would take an earlier archive there, or the one being
  // written, for a product file.
  if (liesInsideTree(archive, root)) {
    printText(stderr,
                 "setupkit pack: %s lies inside %s, the tree being packed; write the archive "
                 "elsewhere; nothing was written\n",
                 archive, root);
    return 1;
  }
  maker::ProductFile product;
  if (!readProductOption("pack", options.product, &product)) return 1;
  std::vector<maker::ArchiveItem> items;
  if (!scanForPacking("pack", root, &items, product.archiveRules())) return 1;
  return packWithProgress("pack", archive, items, options);
}

}  // namespace setupkit
