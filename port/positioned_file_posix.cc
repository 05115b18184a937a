// Positioned reads on POSIX: pread, which moves no file position.
#include "port/positioned_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "port/native_path_posix.h"

namespace port {

PositionedFile::~PositionedFile() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

bool PositionedFile::open(const char* path) {
  if (handle_ >= 0) return false;
  const NativePath native(path);
  if (!native.ok()) return false;
  const int fd = ::open(native.get(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  handle_ = fd;
  return true;
}

bool PositionedFile::readAt(std::uint64_t position, void* buffer, std::uint32_t size) {
  if (handle_ < 0) return false;
  auto* into = static_cast<unsigned char*>(buffer);
  for (std::uint32_t done = 0; done < size;) {
    const ssize_t got = ::pread(static_cast<int>(handle_), into + done, size - done,
                                static_cast<off_t>(position + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::uint32_t>(got);
  }
  return true;
}

}  // namespace port
