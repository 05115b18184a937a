// Whole-file reading (see file_bytes.h).
#include "maker/files/file_bytes.h"

#include <new>

#include "port/port.h"

namespace maker {

std::string portErrorText(const char* step, const std::string& path) {
  char reason[256];
  port::describeError(port::current().lastError(), reason, sizeof reason);
  return std::string(step) + " " + path + ": " + reason;
}

bool readFileBytes(const std::string& path, std::string* bytes, std::string* error) {
  port::Port& os = port::current();
  const port::FileHandle handle = os.openForRead(path.c_str());
  if (handle == port::kInvalidHandle) {
    *error = portErrorText("cannot open", path);
    return false;
  }
  std::uint32_t size = 0;
  bool ok = os.seek(handle, 0, port::SeekOrigin::kEnd, &size) &&
            os.seek(handle, 0, port::SeekOrigin::kStart, nullptr);
  if (!ok) *error = portErrorText("cannot find the size of", path);
  try {
    if (ok) bytes->assign(size, '\0');
  } catch (const std::bad_alloc&) {
    ok = false;
    *error = "not enough memory for the " + std::to_string(size) + " bytes of " + path;
  }
  std::uint32_t done = 0;
  while (ok && done < size) {
    std::uint32_t got = 0;
    ok = os.read(handle, bytes->data() + done, size - done, &got);
    if (!ok) {
      *error = portErrorText("cannot read", path);
    } else if (got == 0) {
      ok = false;
      *error = "cannot read " + path + ": the file got shorter while it was read";
    }
    done += got;
  }
  os.close(handle);
  return ok;
}

bool writeFileBytes(const std::string& path, const std::string& bytes, std::string* error) {
  port::Port& os = port::current();
  const port::FileHandle handle = os.createForWrite(path.c_str(), port::kAttrNormal);
  if (handle == port::kInvalidHandle) {
    *error = portErrorText("cannot create", path);
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < bytes.size()) {
    const std::size_t left = bytes.size() - done;
    const std::uint32_t piece = left > (1u << 30) ? (1u << 30) : static_cast<std::uint32_t>(left);
    std::uint32_t wrote = 0;
    ok = os.write(handle, bytes.data() + done, piece, &wrote) && wrote > 0;
    if (!ok) *error = portErrorText("cannot write", path);
    done += wrote;
  }
  if (!os.close(handle) && ok) {
    ok = false;
    *error = portErrorText("cannot close", path);
  }
  return ok;
}

bool fileExists(const std::string& path) { return port::current().pathExists(path.c_str()); }

}  // namespace maker
