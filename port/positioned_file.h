// A file read at given positions from any thread: for reading an archive's
// entries ahead on worker threads while the port (port.h, which one thread
// uses) serves the extraction itself. It stands outside the port on
// purpose: its calls are neither counted nor failed by the fault wrapper
// and leave the port's last error alone, so a read ahead changes no
// result; a caller treats any failure here as "read it later in its turn".
#pragma once

#include <cstdint>

namespace port {

class PositionedFile {
 public:
  PositionedFile() = default;
  PositionedFile(const PositionedFile&) = delete;
  PositionedFile& operator=(const PositionedFile&) = delete;
  ~PositionedFile();

  // Opens an existing file (a path of the port's) for reading, shared for
  // reading and writing by other openers. False when it cannot.
  bool open(const char* path);

  // Reads exactly `size` bytes from `position` of an open file, leaving no
  // position behind for the next call: false when fewer came or the read
  // failed.
  bool readAt(std::uint64_t position, void* buffer, std::uint32_t size);

 private:
  std::intptr_t handle_ = -1;  // a HANDLE on Windows, a file descriptor on POSIX
};

}  // namespace port
