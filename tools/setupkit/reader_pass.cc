// Reading an archive through the setup's own reader (see reader_pass.h).
#include "tools/setupkit/reader_pass.h"

#include "maker/archive/name_rules.h"
#include "tools/setupkit/archive_source.h"
#include "unzip/archive.h"

namespace setupkit {

// Walks an archive with the setup's reader and collects a line for each refusal. One handle serves
// all the calls and is closed after the loop; a failed open returns early, with nothing to close.
// A bad entry does not end the walk, so later ones are still tried, and an empty result means no
// refusal.
std::vector<std::string> readerRefusals(const std::string& path) {
  std::vector<std::string> lines;
  unzip::ArchiveHandle* handle = unzip::archiveOpen(path.c_str(), 0, unzip::KIND_FILE_NAME);
  if (handle == nullptr) {
    lines.push_back("the setup's reader cannot open the archive: " +
                    resultText(unzip::archiveLastResult()));
    return lines;
  }
  unzip::ArchiveEntry entry{};
  // Index -1 asks about the archive as a whole, and entry.index then carries the number of
  // entries.
  unzip::archiveGetEntry(handle, -1, &entry);
  const std::int32_t count = entry.index;
  // One buffer serves all entries; each piece overwrites the last, since only the result codes
  // matter.
  std::string piece(65536, '\0');
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string where = "entry " + std::to_string(i);
    unzip::ArchiveResult code = unzip::archiveGetEntry(handle, i, &entry);
    if (code != unzip::ARC_OK) {
      lines.push_back(where + ": the setup's reader gives " + resultText(code));
      continue;
    }
    if ((entry.attributes & port::kAttrDirectory) != 0) continue;
    do {  // ARC_MORE_DATA for each piece, then ARC_OK once the entry is done
      code = unzip::archiveExtractEntry(handle, i, piece.data(),
                                        static_cast<std::uint32_t>(piece.size()),
                                        unzip::KIND_MEMORY);
    } while (code == unzip::ARC_MORE_DATA);
    if (code != unzip::ARC_OK) {
      lines.push_back(where + " \"" + maker::printableName(entry.name) +
                      "\": the setup's reader cannot deliver its data: " + resultText(code));
    }
  }
  unzip::archiveClose(handle);
  return lines;
}

}  // namespace setupkit
