// The progress line: "packing N/M entries, X MB" after every tenth of the
// entries, so a build log shows it too.
#include "tools/setupkit/pack_progress.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "port/port.h"

namespace setupkit {

int packWithProgress(const char* command, const char* archivePath,
                     const std::vector<payload::ArchiveItem>& items) {
  const auto start = std::chrono::steady_clock::now();
  std::size_t lastTenth = 0;
  payload::BuildOptions options;
  options.progress = [&](const payload::BuildProgress& progress) {
    const std::size_t tenth = progress.entriesWritten * 10 / progress.entryCount;
    if (tenth == lastTenth && progress.entriesWritten != progress.entryCount) return;
    lastTenth = tenth;
    std::fprintf(stderr, "setupkit %s: packing %zu/%zu entries, %.1f MB\n", command,
                 progress.entriesWritten, progress.entryCount,
                 static_cast<double>(progress.bytesRead) / 1e6);
  };
  std::string error;
  if (!payload::buildArchive(archivePath, items, options, &error)) {
    port::current().deleteFile(archivePath);
    std::fprintf(stderr, "setupkit %s: %s\n", command, error.c_str());
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "setupkit %s: wrote %s (%zu entries) in %.1f s\n", command, archivePath,
               items.size(), seconds);
  return 0;
}

}  // namespace setupkit
