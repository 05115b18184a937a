// setupkit: packs a product into Brisolan Setup and inspects ZIP archives
// through the same reader the setup program installs with.
#include <cstdio>
#include <cstring>

#include "tools/setupkit/commands.h"

namespace {

void printHelp(std::FILE* out) {
  std::fprintf(out,
               "setupkit %s: the maker's tool of Brisolan Setup\n"
               "usage: setupkit <command> [arguments]\n"
               "       setupkit --version | --help\n\ncommands:\n",
               BRISOLAN_VERSION);
  for (const setupkit::Command* c = setupkit::kCommands; c->name != nullptr; ++c) {
    std::fprintf(out, "  %s %s\n      %s\n", c->name, c->usage, c->summary);
  }
}

}  // namespace

int main(int argc, char** argv) {
  setupkit::invokedAs = argv[0];
  if (argc < 2) {
    printHelp(stderr);
    return setupkit::kExitUsage;
  }
  const char* word = argv[1];
  if (std::strcmp(word, "--version") == 0) {
    std::printf("setupkit %s\n", BRISOLAN_VERSION);
    return 0;
  }
  if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) {
    printHelp(stdout);
    return 0;
  }
  for (const setupkit::Command* c = setupkit::kCommands; c->name != nullptr; ++c) {
    if (std::strcmp(c->name, word) == 0) return c->run(argc - 2, argv + 2);
  }
  std::fprintf(stderr, "setupkit: unknown command '%s' (see setupkit --help)\n", word);
  return setupkit::kExitUsage;
}
