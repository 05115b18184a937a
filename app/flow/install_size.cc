// The room an install takes, counted through the reader over the carried
// archive where the image holds it.
#include "app/flow/install_size.h"

#include <cstring>

#include "port/port.h"
#include "port/undo_folder.h"
#include "unzip/archive.h"

namespace app::flow {

std::uint64_t bytesNeededToInstall(const segment::ByteBlockView& archive) {
  std::uint64_t needed = onDisk(static_cast<std::uint64_t>(archive.count));
  unzip::ArchiveHandle* handle = unzip::archiveOpen(
      archive.bytes, static_cast<std::uint32_t>(archive.count), unzip::KIND_MEMORY);
  if (handle == nullptr) return needed;
  // The undo folder and its journal: the archive file's name and every
  // entry's, each with its NUL, and the two empty names that end its parts.
  std::uint64_t listBytes = sizeof port::kArchiveFileName + 2;
  unzip::ArchiveEntry entry{};
  for (std::int32_t index = 0;
       unzip::archiveGetEntry(handle, index, &entry) == unzip::ARC_OK; ++index) {
    const bool directory = (entry.attributes & port::kAttrDirectory) != 0;
    needed += directory ? onDisk(1) : onDisk(entry.uncompressedSize);
    listBytes += std::strlen(entry.name) + 1;
  }
  unzip::archiveClose(handle);
  return needed + onDisk(1) + onDisk(listBytes);
}

}  // namespace app::flow
