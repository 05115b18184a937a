// setupkit list [--source name|handle|memory] ARCHIVE: the archive's entries
// as the reader reports them, one line each, for people and scripts alike.
#include <cinttypes>
#include <cstdio>
#include <string>

#include "tools/setupkit/standard_output.h"
#include "tools/setupkit/archive_source.h"
#include "tools/setupkit/commands.h"

namespace setupkit {
namespace {

// "YYYY-MM-DD HH:MM:SS" in UTC, seconds truncated.
std::string timeText(port::FileTime time) {
  port::UtcTime utc{};
  // A time that cannot be converted becomes "?", so the line keeps its number of columns.
  if (!port::fileTimeToUtcTime(time, &utc)) return "?";
  char text[64];
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", unsigned{utc.year},
                unsigned{utc.month}, unsigned{utc.day}, unsigned{utc.hour}, unsigned{utc.minute},
                unsigned{utc.second});
  return text;
}

// Tab-separated columns: index, attributes, uncompressed size, compressed size, then modified,
// accessed and created times. The name comes last, so a tab inside it cannot shift another column.
void printEntry(const unzip::ArchiveEntry& entry) {
  printText(stdout, "%" PRId32 "\t0x%02" PRIX32 "\t%" PRIu32 "\t%" PRIu32 "\t%s\t%s\t%s\t", entry.index,
              entry.attributes, entry.uncompressedSize, entry.compressedSize,
              timeText(entry.modificationTime).c_str(), timeText(entry.accessTime).c_str(),
              timeText(entry.creationTime).c_str());
  std::fputs(entry.name, stdout);
  std::fputc('\n', stdout);
}

}  // namespace

int runList(int argc, char** argv) {
  ArchiveArguments arguments;
  if (!parseArchiveArguments(argc, argv, /*allowPiece=*/false, &arguments) ||
      arguments.positional.size() != 1) {
    return usageError(commandNamed("list"));
  }
  OpenedArchive archive;
  unzip::ArchiveResult code = unzip::ARC_OK;
  if (!archive.open(arguments.positional[0], arguments.source, &code)) {
    printText(stdout, "open failed %s\n", resultText(code).c_str());
    return 2;
  }
  unzip::ArchiveEntry entry{};
  // Index -1 asks for the archive as a whole: the entry count comes back in entry.index.
  code = unzip::archiveGetEntry(archive.handle(), -1, &entry);
  if (code != unzip::ARC_OK) {
    printText(stdout, "end %s\n", resultText(code).c_str());
    return 1;
  }
  // Copied now because the loop reuses entry and overwrites its index.
  const std::int32_t count = entry.index;
  printText(stdout, "entries %" PRId32 "\n", count);
  std::int32_t i = 0;
  // Runs until the reader refuses an index instead of stopping at count, so the announced count is
  // tested against what can be read.
  for (;; ++i) {
    code = unzip::archiveGetEntry(archive.handle(), i, &entry);
    if (code != unzip::ARC_OK) break;
    printEntry(entry);
  }
  printText(stdout, "end %s\n", resultText(code).c_str());
  // Success is ARC_BAD_ARGUMENT exactly one past the last entry. With count 3, indexes 0 to 2 are
  // printed and index 3 is refused, giving exit 0; a refusal at index 1, or any other code, gives
  // 1.
  return code == unzip::ARC_BAD_ARGUMENT && i == count ? 0 : 1;
}

}  // namespace setupkit
