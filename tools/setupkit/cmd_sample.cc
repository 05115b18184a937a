// setupkit sample [--program EXE] ARCHIVE: writes the sample product.
#include <cstdio>
#include <string>

#include "maker/files/file_bytes.h"
#include "maker/sample/sample_product.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/pack_progress.h"
#include "tools/setupkit/standard_output.h"

namespace setupkit {

int runSample(int argc, char** argv) {
  const Command& command = commandNamed("sample");
  PackOptions options;
  const int next = takePackOptions(argc, argv, /*takesProgram=*/true, &options);
  if (next < 0 || argc - next != 1) return usageError(command);
  const char* programPath = options.program;
  const char* archivePath = argv[next];

#ifdef BRISOLAN_LAST_WINDOWS_PROGRAM
  // The host tool takes the last Windows build's Kelvoro.exe when there is one.
  if (programPath == nullptr && maker::fileExists(BRISOLAN_LAST_WINDOWS_PROGRAM)) {
    programPath = BRISOLAN_LAST_WINDOWS_PROGRAM;
  }
#endif
  std::string program;
  if (programPath != nullptr) {
    std::string error;
    if (!maker::readFileBytes(programPath, &program, &error)) {
      printText(stderr, "setupkit sample: %s\n", error.c_str());
      return 1;
    }
    // An empty file reads without error, so it needs its own test to keep a zero-byte program out
    // of the sample.
    if (program.empty()) {
      printText(stderr, "setupkit sample: %s is empty\n", programPath);
      return 1;
    }
    printText(stderr, "setupkit sample: Bin/Kelvoro.exe from %s\n", programPath);
  } else {
    program = maker::standInProgram();
    printText(stderr,
                 "setupkit sample: no Windows build of Kelvoro.exe given (--program); "
                 "Bin/Kelvoro.exe is a STAND-IN text, not a program\n");
  }
  return packWithProgress("sample", archivePath, maker::sampleProduct(program), options);
}

}  // namespace setupkit
