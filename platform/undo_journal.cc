// The undo folder's lists (see undo_journal.h), through port::current().
#include "platform/undo_journal.h"

#include "port/port.h"

namespace platform {

bool writeUndoList(const std::string& file, const std::vector<std::string>& paths,
                   std::uint32_t* error) {
  *error = 0;
  std::string bytes;
  // The last path gets its NUL too, since readUndoList keeps only paths that end in one: "a" and
  // "b\c" make 6 bytes, and no paths make an empty file.
  for (const std::string& path : paths) bytes.append(path).push_back('\0');
  port::Port& os = port::current();
  const port::FileHandle handle = os.createForWrite(file.c_str(), port::kAttrNormal);
  if (handle == port::kInvalidHandle) {
    *error = os.lastError();
    return false;
  }
  std::uint32_t written = 0;
  const bool wrote = os.write(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written);
  // Taken before close, a later port call that could replace the last error.
  if (!wrote) *error = os.lastError();
  const bool closed = os.close(handle);
  if (wrote && !closed) *error = os.lastError();
  // A short write passes as written here, so the byte count is compared as well; the handle is
  // closed in every case by now.
  return wrote && written == bytes.size() && closed;
}

std::optional<std::vector<std::string>> readUndoList(const std::string& file,
                                                     std::uint32_t* error) {
  *error = 0;
  port::Port& os = port::current();
  const port::FileHandle handle = os.openForRead(file.c_str());
  if (handle == port::kInvalidHandle) {
    *error = os.lastError();
    return std::nullopt;
  }
  std::string bytes;
  char piece[4096];
  for (;;) {
    std::uint32_t got = 0;
    if (!os.read(handle, piece, sizeof piece, &got)) {
      *error = os.lastError();
      os.close(handle);
      return std::nullopt;
    }
    if (got == 0) break;
    // Appended by length, as a piece can hold NULs; a path may also straddle two pieces, so
    // splitting waits for the whole file.
    bytes.append(piece, got);
  }
  os.close(handle);
  std::vector<std::string> paths;
  // "a", NUL, "b\c", NUL, "d" gives "a" from 0 and "b\c" from 2; from 6 no NUL is found, so "d" is
  // dropped. An empty file gives an empty list, not nullopt.
  for (std::size_t start = 0, end; (end = bytes.find('\0', start)) != std::string::npos;
       start = end + 1) {
    paths.push_back(bytes.substr(start, end - start));
  }
  return paths;
}

bool deleteAnyFile(const std::string& path) {
  port::Port& os = port::current();
  // Windows refuses to delete a read-only file, so the attributes are reset first; the result is
  // that of the delete alone.
  os.setAttributes(path.c_str(), port::kAttrNormal);
  return os.deleteFile(path.c_str());
}

}  // namespace platform
