// setupkit check [--product PRODUCT.toml] ARCHIVE: checks a product archive
// before it is embedded; it must hold the product file's program. Given a
// setup program instead (SETUP.exe, made by setupkit build), checks it and
// the product it carries (check_setup_program.h).
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/setupkit/check_setup_program.h"
#include "tools/setupkit/setup_program_file.h"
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
  if (looksLikeProgram(argv[0])) {
    if (productFile != nullptr) {
      printText(stderr, "setupkit check: %s is a setup program, which carries its product "
                        "file's settings; check it without --product\n", argv[0]);
      return 1;
    }
    return checkSetupProgram(argv[0]);
  }
  maker::ProductFile product;
  if (!readProductOption("check", productFile, &product)) return 1;
  const std::string path = argv[0];
  if (!checkArchiveFile("check", path, path, product.archiveRules())) return 1;
  printText(stdout, "%s: ok\n", path.c_str());
  return 0;
}

}  // namespace setupkit
