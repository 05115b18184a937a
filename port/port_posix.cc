// The port on POSIX (the host build), mapping the Win32 contract of port.h.
//
// Sections: the PosixPort class (files, then paths and attributes, then the
// rest); conversions; the platform port. Paths take the host's form through
// port/native_path_posix.h.
//
// Mapping choices: read-only means "no write permission bits" and the other
// attribute flags are ignored; since root may write to any file, refusing to
// replace or delete a read-only file is done here, as Windows does. Sharing
// modes have no POSIX counterpart and are not enforced. Creation times cannot
// be set and are ignored.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>  // renameat2, RENAME_NOREPLACE
#include <cstdlib>
#include <cstring>

#include "port/calendar.h"
#include "port/characters.h"
#include "port/native_path_posix.h"
#include "port/platform_port.h"
#include "port/port.h"

namespace port {
namespace {

bool hasWriteBits(mode_t mode) { return (mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// ---- The port ------------------------------------------------------------------

class PosixPort final : public Port {
 public:
  FileHandle openForRead(const char* path) override {
    const NativePath native(path);
    if (!native.ok()) return failHandle(ENAMETOOLONG);
    const int fd = ::open(native.get(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failHandle(errno);
    // CreateFileA opens no directory without backup semantics.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
      const int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
      ::close(fd);
      return failHandle(error);
    }
    return fd;
  }

  FileHandle createForWrite(const char* path, std::uint32_t attributes) override {
    const NativePath native(path);
    if (!native.ok()) return failHandle(ENAMETOOLONG);
    const bool readOnly = (attributes & kAttrReadOnly) != 0;
    const mode_t mode = readOnly ? 0444 : 0666;
    int fd = ::open(native.get(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) return failHandle(errno);
    // An existing file: check it before truncating anything.
    fd = ::open(native.get(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return failHandle(errno);
    struct stat info {};
    int error = 0;
    if (::fstat(fd, &info) != 0) {
      error = errno;
    } else if (!S_ISREG(info.st_mode) || !hasWriteBits(info.st_mode)) {
      error = EACCES;
    } else if (::ftruncate(fd, 0) != 0 ||
               (readOnly && ::fchmod(fd, info.st_mode & ~mode_t{0222}) != 0)) {
      error = errno;
    }
    if (error != 0) {
      ::close(fd);
      return failHandle(error);
    }
    return fd;
  }

  bool read(FileHandle handle, void* buffer, std::uint32_t size,
            std::uint32_t* bytesRead) override {
    *bytesRead = 0;
    ssize_t count = 0;
    do {
      count = ::read(toFd(handle), buffer, size);
    } while (count < 0 && errno == EINTR);
    if (count < 0) return fail(errno);
    *bytesRead = static_cast<std::uint32_t>(count);
    return true;
  }

  bool write(FileHandle handle, const void* buffer, std::uint32_t size,
             std::uint32_t* bytesWritten) override {
    *bytesWritten = 0;
    ssize_t count = 0;
    do {
      count = ::write(toFd(handle), buffer, size);
    } while (count < 0 && errno == EINTR);
    if (count < 0) return fail(errno);
    *bytesWritten = static_cast<std::uint32_t>(count);
    return true;
  }

  bool seek(FileHandle handle, std::int32_t distance, SeekOrigin origin,
            std::uint32_t* newPosition) override {
    const int fd = toFd(handle);
    off_t base = 0;
    if (origin == SeekOrigin::kCurrent) {
      base = ::lseek(fd, 0, SEEK_CUR);
      if (base < 0) return fail(errno);
    } else if (origin == SeekOrigin::kEnd) {
      struct stat info {};
      if (::fstat(fd, &info) != 0) return fail(errno);
      if (!S_ISREG(info.st_mode)) return fail(ESPIPE);
      base = info.st_size;
    } else if (origin != SeekOrigin::kStart) {
      return fail(EINVAL);
    }
    // Checked before moving, so a refused seek leaves the position alone.
    const std::int64_t target = std::int64_t{base} + distance;
    if (target < 0) return fail(kErrorNegativeSeek);
    if (target > kMaxPosition) return fail(EOVERFLOW);
    if (::lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0) return fail(errno);
    if (newPosition != nullptr) *newPosition = static_cast<std::uint32_t>(target);
    return true;
  }

  bool flush(FileHandle handle) override {
    if (::fsync(toFd(handle)) != 0) return fail(errno);
    return true;
  }

  bool close(FileHandle handle) override {
    // Linux releases the descriptor even when close reports an error.
    if (::close(toFd(handle)) != 0) return fail(errno);
    return true;
  }

  FileHandle duplicate(FileHandle handle) override {
    const int fd = ::fcntl(toFd(handle), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return failHandle(errno);
    return fd;
  }

  bool isDiskFile(FileHandle handle) override {
    struct stat info {};
    if (::fstat(toFd(handle), &info) != 0) return fail(errno);
    return S_ISREG(info.st_mode);
  }

  bool setFileTimes(FileHandle handle, const FileTime* /*creation*/, const FileTime* access,
                    const FileTime* modification) override {
    // SetFileTime needs write access to the handle; futimens does not.
    const int flags = ::fcntl(toFd(handle), F_GETFL);
    if (flags < 0) return fail(errno);
    if ((flags & O_ACCMODE) == O_RDONLY) return fail(EBADF);
    const timespec times[2] = {toTimespec(access), toTimespec(modification)};
    if (::futimens(toFd(handle), times) != 0) return fail(errno);
    return true;
  }

  bool pathExists(const char* path) override {
    NativePath native(path);
    if (!native.ok()) return fail(ENAMETOOLONG);
    // Callers test prefixes such as "D:\New\"; a trailing separator names
    // the entry before it, which must then be a directory (or a link to one,
    // as Windows lists a directory link with the directory attribute).
    const bool directoryOnly = native.dropTrailingSeparator();
    struct stat info {};
    if (::lstat(native.get(), &info) != 0) return fail(errno);
    if (!directoryOnly || S_ISDIR(info.st_mode)) return true;
    if (S_ISLNK(info.st_mode) && ::stat(native.get(), &info) == 0 && S_ISDIR(info.st_mode)) {
      return true;
    }
    return fail(ENOTDIR);
  }

  bool isLink(const char* path) override {
    NativePath native(path);
    if (!native.ok()) return fail(ENAMETOOLONG);
    native.dropTrailingSeparator();  // "link/" would name what the link points to
    struct stat info {};
    if (::lstat(native.get(), &info) != 0) return fail(errno);
    return S_ISLNK(info.st_mode);
  }

  bool createDirectory(const char* path) override {
    const NativePath native(path);
    if (!native.ok()) return fail(ENAMETOOLONG);
    if (::mkdir(native.get(), 0777) != 0) return fail(errno);
    return true;
  }

  bool setAttributes(const char* path, std::uint32_t attributes) override {
    const NativePath native(path);
    if (!native.ok()) return fail(ENAMETOOLONG);
    struct stat info {};
    if (::stat(native.get(), &info) != 0) return fail(errno);
    // Windows keeps a directory writable whatever its read-only flag says.
    if (S_ISDIR(info.st_mode)) return true;
    const mode_t permissions = info.st_mode & 07777;
    const mode_t wanted = (attributes & kAttrReadOnly) != 0 ? permissions & ~mode_t{0222}
                                                             : permissions | S_IWUSR;
    if (wanted != permissions && ::chmod(native.get(), wanted) != 0) return fail(errno);
    return true;
  }

  bool deleteFile(const char* path) override {
    const NativePath native(path);
    if (!native.ok()) return fail(ENAMETOOLONG);
    struct stat info {};
    if (::lstat(native.get(), &info) != 0) return fail(errno);
    // DeleteFileA removes no directory and no read-only file.
    if (S_ISDIR(info.st_mode)) return fail(EISDIR);
    if (S_ISREG(info.st_mode) && !hasWriteBits(info.st_mode)) return fail(EACCES);
    if (::unlink(native.get()) != 0) return fail(errno);
    return true;
  }

  bool moveFile(const char* from, const char* to) override {
    const NativePath source(from);
    const NativePath target(to);
    if (!source.ok() || !target.ok()) return fail(ENAMETOOLONG);
    // rename() replaces what is at the target; MoveFileExA without flags
    // does not. A file system without RENAME_NOREPLACE is asked first.
    if (::renameat2(AT_FDCWD, source.get(), AT_FDCWD, target.get(), RENAME_NOREPLACE) == 0) {
      return true;
    }
    if (errno != EINVAL && errno != ENOSYS) return fail(errno);
    struct stat info {};
    if (::lstat(target.get(), &info) == 0) return fail(EEXIST);
    if (::rename(source.get(), target.get()) != 0) return fail(errno);
    return true;
  }

  bool removeDirectory(const char* path) override {
    const NativePath native(path);
    if (!native.ok()) return fail(ENAMETOOLONG);
    if (::rmdir(native.get()) != 0) return fail(errno);
    return true;
  }

  std::uint32_t currentDirectory(char* buffer, std::uint32_t size) override {
    char text[PATH_MAX];
    if (::getcwd(text, sizeof(text)) == nullptr) {
      fail(errno);
      return 0;
    }
    const std::size_t length = std::strlen(text);
    if (buffer == nullptr || length >= size) return static_cast<std::uint32_t>(length + 1);
    std::memcpy(buffer, text, length + 1);
    return static_cast<std::uint32_t>(length);
  }

  void* allocate(std::size_t size) override {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) fail(ENOMEM);
    return block;
  }

  void release(void* block) override { std::free(block); }

  std::uint32_t lastError() override { return lastError_; }

 private:
  static int toFd(FileHandle handle) { return static_cast<int>(handle); }

  static timespec toTimespec(const FileTime* time) {
    timespec result{};
    if (time == nullptr) {
      result.tv_nsec = UTIME_OMIT;
      return result;
    }
    const auto ticks = static_cast<std::int64_t>(*time) -
                       calendar::kUnixEpochFileTime;
    std::int64_t seconds = ticks / calendar::kTicksPerSecond;
    std::int64_t remainder = ticks % calendar::kTicksPerSecond;
    if (remainder < 0) {
      remainder += calendar::kTicksPerSecond;
      --seconds;
    }
    result.tv_sec = static_cast<time_t>(seconds);
    result.tv_nsec = static_cast<long>(remainder * 100);
    return result;
  }

  // The one place that records OS errors.
  bool fail(int error) {
    lastError_ = static_cast<std::uint32_t>(error);
    return false;
  }
  bool fail(std::uint32_t error) { return fail(static_cast<int>(error)); }
  FileHandle failHandle(int error) {
    fail(error);
    return kInvalidHandle;
  }

  std::uint32_t lastError_ = 0;
};

}  // namespace

// ---- Conversions -------------------------------------------------------------

void describeError(std::uint32_t code, char* buffer, std::size_t size) {
  if (size == 0) return;
  std::snprintf(buffer, size, "%s", std::strerror(static_cast<int>(code)));
}

bool dosDateTimeToFileTime(std::uint16_t dosDate, std::uint16_t dosTime, FileTime* fileTime) {
  return calendar::toFileTime(calendar::fromDos(dosDate, dosTime), fileTime);
}

bool utcTimeToFileTime(const UtcTime& time, FileTime* fileTime) {
  return calendar::toFileTime(time, fileTime);
}

bool unixTimeToFileTime(std::int64_t unixSeconds, FileTime* fileTime) {
  UtcTime time{};
  return calendar::fromUnixSeconds(unixSeconds, &time) && calendar::toFileTime(time, fileTime);
}

bool fileTimeToUtcTime(FileTime fileTime, UtcTime* time) {
  return calendar::fromFileTime(fileTime, time);
}

bool isLeadByte(std::uint8_t byte) { return isCodePage936LeadByte(byte); }

// ---- The platform port ----------------------------------------------------------

Port& platformPort() {
  static PosixPort port;
  return port;
}

}  // namespace port
