// The table of setupkit's commands, in the order --help lists them.
#include "tools/setupkit/standard_output.h"
#include "tools/setupkit/commands.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tools/setupkit/cmd_extract.h"

namespace setupkit {

// Ties each command's name to its argument summary, its help text and the function that runs it,
// and holds the helpers those functions share. A command function looks up its own row with
// commandNamed and returns usageError for bad arguments, so the usage text is kept in one place.
// parseInt32 reads their numeric arguments.
const char* invokedAs = nullptr;

// The row of null pointers ends the table: commandNamed stops at its null name, so new rows go
// before it.
const Command kCommands[] = {
    {"sample", "[--program KELVORO.EXE] [--threads N] ARCHIVE",
     "write the sample product archive (Bin/Kelvoro.exe from the given program)", runSample},
    {"pack", "[--product PRODUCT.toml] [--threads N] DIR ARCHIVE",
     "pack a product tree (with its program, Bin/Kelvoro.exe unless the product file names "
     "another) into an archive the setup program can carry",
     runPack},
    {"check", "[--product PRODUCT.toml] ARCHIVE | SETUP.EXE",
     "check that an archive has every property the setup program needs, or that a setup "
     "program build made is sound (its own file check, the product it carries, its archive)",
     runCheck},
    {"build", "[--product PRODUCT.toml] [--stub STUB] [--threads N] (DIR | ARCHIVE) -o SETUP.EXE",
     "make the setup program: the product (a tree packed, or an archive checked) added to the "
     "stub (default: BrisolanSetup-stub.exe beside setupkit), named as the product file says "
     "(setupkit build --help lists its keys)",
     runBuild},
    {"product-template", "",
     "print a product file with every key, commented, at its default", runProductTemplate},
    {"extract", "[--stop-at K] [--threads N] ARCHIVE DEST",
     "unpack ARCHIVE (or the archive a setup program carries) into DEST as the setup program "
     "does, printing its progress (inflating on N threads, default one per processor; 1: on the "
     "writing thread)",
     runExtract},
    {"list", "[--source name|handle|memory] ARCHIVE",
     "list an archive's entries as the setup program's reader sees them", runList},
    {"cat", "[--source name|handle|memory] [--piece N] ARCHIVE INDEX",
     "write entry INDEX's data to standard output (in N-byte pieces with --piece)", runCat},
    {"winget-manifest",
     "--product PRODUCT.toml SETUP.EXE --url URL -o DIR [--identifier Publisher.Package]",
     "write the package manager's three manifest files (schema 1.10.0) for a setup program made "
     "with unattended = true, downloaded from URL",
     runWingetManifest},
    {nullptr, nullptr, nullptr, nullptr},
};

int usageError(const Command& command) {
  printText(stderr, "usage: setupkit %s %s\n", command.name, command.usage);
  return kExitUsage;
}

// The name must match a row exactly. An unknown one aborts the process, so pass only names known
// to be in the table, not unchecked user input.
const Command& commandNamed(const char* name) {
  for (const Command* c = kCommands; c->name != nullptr; ++c) {
    if (std::strcmp(c->name, name) == 0) return *c;
  }
  std::abort();
}

// Accepts a whole decimal number in 32-bit range and leaves *value untouched on failure. "12"
// gives 12; "12x" fails because end stops at the x; "2147483648" parses as long long but is one
// above the maximum.
bool parseInt32(const char* text, std::int32_t* value) {
  if (*text == '\0') return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  const long long parsed = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || parsed < std::numeric_limits<std::int32_t>::min() ||
      parsed > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  *value = static_cast<std::int32_t>(parsed);
  return true;
}

}  // namespace setupkit
