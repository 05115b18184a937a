// setupkit product-template: prints the commented product file that holds
// every key at its default, for a maker to copy and change.
#include <cstdio>

#include "maker/product_file/product_template.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/standard_output.h"

namespace setupkit {

int runProductTemplate(int argc, char**) {
  if (argc != 0) return usageError(commandNamed("product-template"));
  writeText(stdout, maker::kProductTemplate);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace setupkit
