// setupkit cat [--source name|handle|memory] [--piece N] ARCHIVE INDEX: one
// entry's data on standard output, extracted onto the output handle or
// piece by piece through an N-byte buffer; the code of every extraction call
// on standard error.
#include <cstdio>
#include <new>
#include <string>

#include "tools/setupkit/archive_source.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/standard_output.h"

namespace setupkit {
namespace {

// Extracts piece by piece into memory, writing the bytes each call placed:
// the buffer's size, or what remains of the uncompressed size when less.
unzip::ArchiveResult catInPieces(unzip::ArchiveHandle* archive, std::int32_t index,
                                 std::uint32_t piece) {
  unzip::ArchiveEntry entry{};
  const bool sized = unzip::archiveGetEntry(archive, index, &entry) == unzip::ARC_OK;
  char* buffer = new (std::nothrow) char[piece];
  if (buffer == nullptr) {
    printText(stderr, "setupkit cat: no memory for a %u-byte piece\n", unsigned{piece});
    return unzip::ARC_BAD_ARGUMENT;
  }
  std::uint32_t remaining = entry.uncompressedSize;
  unzip::ArchiveResult code = unzip::ARC_OK;
  for (;;) {
    code = unzip::archiveExtractEntry(archive, index, buffer, piece, unzip::KIND_MEMORY);
    printText(stderr, "%s\n", resultText(code).c_str());
    if (code != unzip::ARC_MORE_DATA) break;
    if (!sized) {
      // Without the entry's record the size of the last piece is unknown.
      printText(stderr, "setupkit cat: entry %d has no readable record; stopped\n", index);
      code = unzip::ARC_ENTRY_CORRUPT;
      break;
    }
    const std::uint32_t placed = remaining < piece ? remaining : piece;
    std::fwrite(buffer, 1, placed, stdout);
    remaining -= placed;
  }
  delete[] buffer;
  return code;
}

}  // namespace

int runCat(int argc, char** argv) {
  ArchiveArguments arguments;
  std::int32_t index = 0;
  if (!parseArchiveArguments(argc, argv, /*allowPiece=*/true, &arguments) ||
      arguments.positional.size() != 2 || !parseInt32(arguments.positional[1], &index)) {
    return usageError(commandNamed("cat"));
  }
  useBinaryStandardOutput();
  OpenedArchive archive;
  unzip::ArchiveResult code = unzip::ARC_OK;
  if (!archive.open(arguments.positional[0], arguments.source, &code)) {
    printText(stderr, "open failed %s\n", resultText(code).c_str());
    return 2;
  }
  if (arguments.piece != 0) {
    code = catInPieces(archive.handle(), index, arguments.piece);
  } else {
    port::FileHandle output = standardOutputHandle();
    code = unzip::archiveExtractEntry(archive.handle(), index, &output, 0, unzip::KIND_HANDLE);
    printText(stderr, "%s\n", resultText(code).c_str());
  }
  if (std::fflush(stdout) != 0) {
    printText(stderr, "setupkit cat: cannot write standard output\n");
    return 1;
  }
  return code == unzip::ARC_OK ? 0 : 1;
}

}  // namespace setupkit
