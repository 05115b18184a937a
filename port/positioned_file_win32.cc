// Positioned reads on Windows: a handle of this object's own, read with the
// position in an OVERLAPPED block (a synchronous handle's pointer moves,
// but nothing else uses this handle).
#include "port/positioned_file.h"

#include <windows.h>

#include <string_view>

#include "port/wide_text.h"

namespace port {
namespace {

HANDLE toHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

PositionedFile::~PositionedFile() {
  if (handle_ != -1) ::CloseHandle(toHandle(handle_));
}

bool PositionedFile::open(const char* path) {
  WideText wide;
  if (handle_ != -1 || path == nullptr || !wideFromCodePage936(std::string_view(path), &wide)) {
    return false;
  }
  HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                /*lpSecurityAttributes=*/nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, /*hTemplateFile=*/nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  handle_ = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

bool PositionedFile::readAt(std::uint64_t position, void* buffer, std::uint32_t size) {
  if (handle_ == -1) return false;
  auto* into = static_cast<unsigned char*>(buffer);
  for (std::uint32_t done = 0; done < size;) {
    const std::uint64_t at = position + done;
    OVERLAPPED where{};
    where.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    where.OffsetHigh = static_cast<DWORD>(at >> 32);
    DWORD got = 0;
    if (!::ReadFile(toHandle(handle_), into + done, size - done, &got, &where) || got == 0) {
      return false;
    }
    done += got;
  }
  return true;
}

}  // namespace port
