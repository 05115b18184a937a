// The undo folder's lists (see undo_journal.h), through port::current().
#include "platform/undo_journal.h"

#include "platform/whole_file.h"
#include "port/port.h"

namespace platform {

bool writeUndoList(const std::string& file, const std::vector<std::string>& paths,
                   std::uint32_t* error) {
  std::string bytes;
  for (const std::string& path : paths) bytes.append(path).push_back('\0');
  return writeWholeFile(file, bytes, error);
}

std::optional<std::vector<std::string>> readUndoList(const std::string& file,
                                                     std::uint32_t* error) {
  const std::optional<std::string> bytes = readWholeFile(file, error);
  if (!bytes) return std::nullopt;
  std::vector<std::string> paths;
  for (std::size_t start = 0, end; (end = bytes->find('\0', start)) != std::string::npos;
       start = end + 1) {
    paths.push_back(bytes->substr(start, end - start));
  }
  return paths;
}

bool deleteAnyFile(const std::string& path) {
  port::Port& os = port::current();
  os.setAttributes(path.c_str(), port::kAttrNormal);
  return os.deleteFile(path.c_str());
}

}  // namespace platform
