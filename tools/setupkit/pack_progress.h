// Builds an archive for a setupkit command with a progress line on standard
// error, and removes the partial file when the build fails.
#pragma once

#include <vector>

#include "payload/archive_builder.h"

namespace setupkit {

// Returns the command's exit code: 0 when the archive was written, 1 after
// printing "setupkit <command>: <reason>".
int packWithProgress(const char* command, const char* archivePath,
                     const std::vector<payload::ArchiveItem>& items);

}  // namespace setupkit
