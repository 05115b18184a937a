// Whole small files through the port (see whole_file.h).
#include "platform/whole_file.h"

#include "port/port.h"

namespace platform {

bool writeWholeFile(const std::string& file, const std::string& bytes, std::uint32_t* error) {
  *error = 0;
  port::Port& os = port::current();
  const port::FileHandle handle = os.createForWrite(file.c_str(), port::kAttrNormal);
  if (handle == port::kInvalidHandle) {
    *error = os.lastError();
    return false;
  }
  std::uint32_t written = 0;
  const bool wrote = os.write(handle, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written);
  if (!wrote) *error = os.lastError();
  // On the disk before the caller goes on: a list written for an ended
  // setup's successor must be there after a crash.
  const bool flushed = wrote && written == bytes.size() && os.flush(handle);
  if (wrote && written == bytes.size() && !flushed) *error = os.lastError();
  const bool closed = os.close(handle);
  if (flushed && !closed) *error = os.lastError();
  return flushed && closed;
}

std::optional<std::string> readWholeFile(const std::string& file, std::uint32_t* error) {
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
    bytes.append(piece, got);
  }
  os.close(handle);
  return bytes;
}

}  // namespace platform
