// Builds an archive for a setupkit command with a progress line on standard
// error. The archive is written to this run's temporary file beside its
// place and takes it only when whole, so a failed build leaves an earlier
// archive of that name as it was.
#pragma once

#include <string>
#include <vector>

#include "maker/archive/archive_builder.h"

namespace setupkit {

// The options of the commands that write an archive, before their other
// words: --threads N (deflate on N threads; 0, the default, one per hardware
// thread) and, for sample, --program EXE, for pack --product PRODUCT.toml.
struct PackOptions {
  unsigned threads = 0;
  const char* program = nullptr;
  const char* product = nullptr;  // the product file, or none
};

// Takes the leading options from argv into *options. Returns the index of
// the first other word, or -1 for an unknown option or one without its value
// (--program only when `takesProgram`, --product only when not).
int takePackOptions(int argc, char** argv, bool takesProgram, PackOptions* options);

// Writes the archive straight to `path` with the progress line. False, with
// *error, when it cannot; a partial file may be left for the caller to remove.
bool buildWithProgress(const char* command, const char* path,
                       const std::vector<maker::ArchiveItem>& items, const PackOptions& options,
                       std::string* error);

// Returns the command's exit code: 0 when the archive was written, 1 after
// printing "setupkit <command>: <reason>" (the partial file removed).
int packWithProgress(const char* command, const char* archivePath,
                     const std::vector<maker::ArchiveItem>& items, const PackOptions& options);

}  // namespace setupkit
