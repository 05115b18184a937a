// The progress line: "packing N/M entries, X MB" after every tenth of the
// entries, so a build log shows it too.
#include "tools/setupkit/standard_output.h"
#include "tools/setupkit/pack_progress.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "port/port.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/replace_file.h"
#include "tools/setupkit/temporary_files.h"

namespace setupkit {

// Reads the leading options of the archive-writing commands and runs the archive builder with
// progress lines. The PackOptions filled by takePackOptions go to packWithProgress, which names a
// temporary file, has buildWithProgress write it and then renames it over the target. The target
// is touched only by that last step, once the build has succeeded.
int takePackOptions(int argc, char** argv, bool takesProgram, PackOptions* options) {
  int next = 0;
  // The first word without a leading '-' ends the options: "--threads 4 dir" returns 2, the index
  // of "dir".
  while (next < argc && argv[next][0] == '-') {
    if (next + 1 == argc) return -1;
    const char* value = argv[next + 1];
    if (std::strcmp(argv[next], "--threads") == 0) {
      std::int32_t threads = 0;
      if (!parseInt32(value, &threads) || threads < 0 || threads > kMostThreads) return -1;
      options->threads = static_cast<unsigned>(threads);
    } else if (takesProgram && std::strcmp(argv[next], "--program") == 0) {
      options->program = value;
    } else if (!takesProgram && std::strcmp(argv[next], "--product") == 0) {
      options->product = value;
    } else {
      return -1;
    }
    next += 2;
  }
  return next;
}

bool buildWithProgress(const char* command, const char* path,
                       const std::vector<maker::ArchiveItem>& items, const PackOptions& pack,
                       std::string* error) {
  std::size_t lastTenth = 0;
  maker::BuildOptions options;
  options.threads = pack.threads;
  // The callback refers to lastTenth and command in this call's frame, so it must not be used
  // after this function returns.
  options.progress = [&](const maker::BuildProgress& progress) {
    // Whole-number division: of 25 entries, 2 written gives tenth 0 and prints nothing, 3 gives 30
    // / 25 = 1 and prints.
    const std::size_t tenth = progress.entriesWritten * 10 / progress.entryCount;
    if (tenth == lastTenth && progress.entriesWritten != progress.entryCount) return;
    lastTenth = tenth;
    printText(stderr, "setupkit %s: packing %zu/%zu entries, %.1f MB\n", command,
                 progress.entriesWritten, progress.entryCount,
                 static_cast<double>(progress.bytesRead) / 1e6);
  };
  return maker::buildArchive(path, items, options, error);
}

int packWithProgress(const char* command, const char* archivePath,
                     const std::vector<maker::ArchiveItem>& items, const PackOptions& pack) {
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  const std::string partial = temporaryFileFor(archivePath);
  if (partial.empty()) error = std::string("no temporary file can be named beside ") + archivePath;
  // The order matters: an empty name skips the build, and a failed build skips the rename, so
  // error holds the reason of the first step that failed.
  if (partial.empty() || !buildWithProgress(command, partial.c_str(), items, pack, &error) ||
      !replaceFile(partial, archivePath, &error)) {
    if (!partial.empty()) removeTemporary(partial);
    printText(stderr, "setupkit %s: %s; %s is left as it was\n", command, error.c_str(),
              archivePath);
    return 1;
  }
  // Given up only after the rename, when the finished file already stands at archivePath.
  forgetTemporary(partial);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printText(stderr, "setupkit %s: wrote %s (%zu entries) in %.1f s\n", command, archivePath,
               items.size(), seconds);
  return 0;
}

}  // namespace setupkit
