// The undo folder's lists (see undo_journal.h), through port::current().
#include "platform/undo_journal.h"

#include "platform/whole_file.h"
#include "port/port.h"

namespace platform {

bool writeUndoJournal(const std::string& file, const UndoJournal& journal, std::uint32_t* error) {
  std::string bytes;
  // No name may be empty, since its lone NUL would read back as the end of a part. One replaced
  // file "a", no created files and directory "d" give: a NUL NUL NUL d NUL.
  for (const auto* part : {&journal.replaced, &journal.createdFiles}) {
    for (const std::string& path : *part) bytes.append(path).push_back('\0');
    bytes.push_back('\0');
  }
  for (const std::string& path : journal.createdDirectories) bytes.append(path).push_back('\0');
  return writeWholeFile(file, bytes, error);
}

bool readUndoJournal(const std::string& file, UndoJournal* journal, std::uint32_t* error) {
  const std::optional<std::string> bytes = readWholeFile(file, error);
  // A failed read leaves `*journal` as the caller had it.
  if (!bytes) return false;
  *journal = UndoJournal{};
  std::vector<std::string>* parts[] = {&journal->replaced, &journal->createdFiles,
                                       &journal->createdDirectories};
  std::size_t part = 0;
  for (std::size_t start = 0, end; (end = bytes->find('\0', start)) != std::string::npos;
       start = end + 1) {
    // The bound stops `part` at 2, the last index, so `parts[part]` stays valid however many lone
    // NULs the file holds.
    if (end == start && part + 1 < std::size(parts)) {
      ++part;  // the mark that ends a part
      continue;
    }
    parts[part]->push_back(bytes->substr(start, end - start));
  }
  return true;
}

std::string asideCopyPath(const std::string& folder, std::size_t index) {
  return folder + "\\" + std::to_string(index + 1);
}

bool deleteAnyFile(const std::string& path) {
  port::Port& os = port::current();
  // Windows refuses to delete a read-only file, so its attributes are reset first; the result
  // rests on the deletion alone.
  os.setAttributes(path.c_str(), port::kAttrNormal);
  return os.deleteFile(path.c_str());
}

}  // namespace platform
