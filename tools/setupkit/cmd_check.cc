// setupkit check ARCHIVE: checks a product archive before it is embedded.
#include <cstdio>
#include <string>

#include "tools/setupkit/standard_output.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/product_input.h"

namespace setupkit {

int runCheck(int argc, char** argv) {
  if (argc != 1) return usageError(commandNamed("check"));
  const std::string path = argv[0];
  if (!checkArchiveFile("check", path, path)) return 1;
  printText(stdout, "%s: ok\n", path.c_str());
  return 0;
}

}  // namespace setupkit
