// setupkit check [--product PRODUCT.toml] ARCHIVE: checks a product archive
// before it is embedded; it must hold the product file's program.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/setupkit/standard_output.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/product_input.h"

namespace setupkit {

int runCheck(int argc, char** argv) {
  const char* productFile = nullptr;
  if (argc == 3 && std::strcmp(argv[0], "--product") == 0) {
    productFile = argv[1];
    argc -= 2;
    argv += 2;
  }
  if (argc != 1) return usageError(commandNamed("check"));
  maker::ProductFile product;
  if (!readProductOption("check", productFile, &product)) return 1;
  const std::string path = argv[0];
  if (!checkArchiveFile("check", path, path, product.archiveRules())) return 1;
  printText(stdout, "%s: ok\n", path.c_str());
  return 0;
}

}  // namespace setupkit
