// setupkit check ARCHIVE: checks a product archive before it is embedded.
#include <cstdio>
#include <string>

#include "payload/archive_check.h"
#include "payload/file_bytes.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/reader_pass.h"

namespace setupkit {

int runCheck(int argc, char** argv) {
  if (argc != 1) return usageError(commandNamed("check"));
  const std::string path = argv[0];
  std::string bytes, error;
  if (!payload::readFileBytes(path, &bytes, &error)) {
    std::fprintf(stderr, "setupkit check: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> failures = payload::checkProductArchive(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  // An archive with every property must also read back through the reader
  // the setup installs with; any refusal there is a fault of the checker's
  // own, reported all the same.
  if (failures.empty()) failures = readerRefusals(bytes);
  if (failures.empty()) {
    std::printf("%s: ok\n", path.c_str());
    return 0;
  }
  for (const std::string& failure : failures) std::printf("%s: %s\n", path.c_str(), failure.c_str());
  std::fprintf(stderr,
               "setupkit check: %s fails %zu propert%s; the setup program cannot carry it "
               "(setupkit pack DIR ARCHIVE makes one that it can)\n",
               path.c_str(), failures.size(), failures.size() == 1 ? "y" : "ies");
  return 1;
}

}  // namespace setupkit
