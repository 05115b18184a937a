/*
 * Implements the test helpers on top of port::current(), so file content passes through the port's
 * own calls. writeFile and readFile open and close their handle within one call, whereas makePipe
 * hands both ends to its caller. Only the pipe and the Wine check go to the platform directly.
 */
#include "unit/port/port_test_util.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace port_test {

bool writeFile(const std::string& path, const std::string& content) {
  port::Port& os = port::current();
  const port::FileHandle file = os.createForWrite(path.c_str(), port::kAttrNormal);
  if (file == port::kInvalidHandle) return false;
  std::uint32_t written = 0;
  // A write can succeed and still store fewer bytes, so the count has to match too.
  const bool ok = os.write(file, content.data(), static_cast<std::uint32_t>(content.size()),
                           &written) &&
                  written == content.size();
  // close comes first in the condition so that it runs even after a failed write.
  return os.close(file) && ok;
}

std::string readFile(const std::string& path) {
  port::Port& os = port::current();
  const port::FileHandle file = os.openForRead(path.c_str());
  if (file == port::kInvalidHandle) return "<error>";
  std::string content;
  char buffer[4096];
  std::uint32_t got = 0;
  bool ok = true;
  while ((ok = os.read(file, buffer, sizeof(buffer), &got)) && got > 0) content.append(buffer, got);
  os.close(file);
  // Content gathered before a failing read is dropped, not returned as if it were whole.
  return ok ? content : "<error>";
}

long long positionOf(port::FileHandle handle) {
  std::uint32_t position = 0;
  if (!port::current().seek(handle, 0, port::SeekOrigin::kCurrent, &position)) return -1;
  return position;
}

bool runningUnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = ::GetModuleHandleA("ntdll.dll");
  // Wine's ntdll exports this function; the one in Windows does not.
  return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}

bool makePipe(Pipe* pipe) {
#ifdef _WIN32
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!::CreatePipe(&readEnd, &writeEnd, /*lpPipeAttributes=*/nullptr, /*nSize=*/0)) return false;
  pipe->readEnd = reinterpret_cast<port::FileHandle>(readEnd);
  pipe->writeEnd = reinterpret_cast<port::FileHandle>(writeEnd);
#else
  int ends[2];
  if (::pipe(ends) != 0) return false;
  pipe->readEnd = ends[0];
  pipe->writeEnd = ends[1];
#endif
  return true;
}

}  // namespace port_test
