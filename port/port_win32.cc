// The port on Windows: each method is the Win32 call its contract names,
// with the narrow A functions (texts in the ANSI code page).
//
// Sections: path helpers for pathExists; the Win32Port class (files, then
// paths and attributes, then the rest); conversions; the platform port.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "port/calendar.h"
#include "port/characters.h"
#include "port/platform_port.h"
#include "port/port.h"

namespace port {

static_assert(kMaxPath == MAX_PATH, "the port's path limit is the system's");

namespace {

// ---- Path helpers ---------------------------------------------------------------

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// True when the last byte of `path` (of `length` bytes) is a character of its
// own, not the trail byte of a double-byte character.
bool lastByteIsCharacter(const char* path, std::size_t length) {
  std::size_t at = 0;
  std::size_t last = 0;
  while (at < length) {
    last = at;
    at += characterLength(path, at, length);
  }
  return last == length - 1;
}

// True for a bare root: "\", "/", "X:", "X:\" or "X:/".
bool isBareRoot(const char* path, std::size_t length) {
  if (length == 1) return isSeparator(path[0]);
  const bool drive = length >= 2 && path[1] == ':' &&
                     ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
  return drive && (length == 2 || (length == 3 && isSeparator(path[2])));
}

// `path` without one trailing separator (not a trail byte 0x5C), copied into
// `buffer` when there is one to drop; a bare root and a path too long for
// the buffer are given as they are.
const char* withoutTrailingSeparator(const char* path, char (&buffer)[kMaxPath]) {
  const std::size_t length = std::strlen(path);
  if (length == 0 || length >= sizeof(buffer) || isBareRoot(path, length) ||
      !isSeparator(path[length - 1]) || !lastByteIsCharacter(path, length)) {
    return path;
  }
  std::memcpy(buffer, path, length - 1);
  buffer[length - 1] = '\0';
  return buffer;
}

// Turns handle-style values into HANDLE and back.
HANDLE toHandle(FileHandle handle) { return reinterpret_cast<HANDLE>(handle); }
FileHandle fromHandle(HANDLE handle) { return reinterpret_cast<FileHandle>(handle); }

FILETIME toFiletime(FileTime time) {
  FILETIME result;
  result.dwLowDateTime = static_cast<DWORD>(time & 0xFFFFFFFFu);
  result.dwHighDateTime = static_cast<DWORD>(time >> 32);
  return result;
}

FileTime fromFiletime(const FILETIME& time) {
  return (FileTime{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// ---- The port ------------------------------------------------------------------

class Win32Port final : public Port {
 public:
  FileHandle openForRead(const char* path) override {
    HANDLE handle = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ,
                                  /*lpSecurityAttributes=*/nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, /*hTemplateFile=*/nullptr);
    if (handle == INVALID_HANDLE_VALUE) return failHandle();
    return fromHandle(handle);
  }

  FileHandle createForWrite(const char* path, std::uint32_t attributes) override {
    // Windows refuses to replace a read-only file. Wine leaves that refusal
    // to the host, which grants it to root; asking first keeps the answer
    // the same everywhere.
    const DWORD existing = ::GetFileAttributesA(path);
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY) != 0 &&
        (existing & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      fail(ERROR_ACCESS_DENIED);
      return kInvalidHandle;
    }
    HANDLE handle = ::CreateFileA(path, GENERIC_WRITE, /*dwShareMode=*/0,
                                  /*lpSecurityAttributes=*/nullptr, CREATE_ALWAYS, attributes,
                                  /*hTemplateFile=*/nullptr);
    if (handle == INVALID_HANDLE_VALUE) return failHandle();
    return fromHandle(handle);
  }

  bool read(FileHandle handle, void* buffer, std::uint32_t size,
            std::uint32_t* bytesRead) override {
    DWORD count = 0;
    const BOOL ok = ::ReadFile(toHandle(handle), buffer, size, &count, /*lpOverlapped=*/nullptr);
    *bytesRead = count;
    return ok ? true : fail();
  }

  bool write(FileHandle handle, const void* buffer, std::uint32_t size,
             std::uint32_t* bytesWritten) override {
    DWORD count = 0;
    const BOOL ok =
        ::WriteFile(toHandle(handle), buffer, size, &count, /*lpOverlapped=*/nullptr);
    *bytesWritten = count;
    return ok ? true : fail();
  }

  bool seek(FileHandle handle, std::int32_t distance, SeekOrigin origin,
            std::uint32_t* newPosition) override {
    // Without a high word the distance is signed and the result is the low
    // 32 bits of the new position. INVALID_SET_FILE_POINTER (0xFFFFFFFF) is
    // also a valid position, so only GetLastError tells a failure apart.
    // Positions past 2 GiB - 1 are refused; the position is put back first.
    DWORD before = 0;
    if (origin == SeekOrigin::kEnd && !position(handle, &before)) return false;
    DWORD reached = 0;
    if (!move(handle, distance, static_cast<DWORD>(origin), &reached)) return false;
    if (reached > kMaxPosition) {
      DWORD ignored = 0;
      if (origin == SeekOrigin::kCurrent && distance != INT32_MIN) {
        move(handle, -distance, FILE_CURRENT, &ignored);
      } else if (origin == SeekOrigin::kEnd && before <= kMaxPosition) {
        move(handle, static_cast<LONG>(before), FILE_BEGIN, &ignored);
      }
      return fail(ERROR_NEGATIVE_SEEK);
    }
    if (newPosition != nullptr) *newPosition = reached;
    return true;
  }

  bool close(FileHandle handle) override {
    return ::CloseHandle(toHandle(handle)) ? true : fail();
  }

  FileHandle duplicate(FileHandle handle) override {
    HANDLE copy = nullptr;
    const HANDLE process = ::GetCurrentProcess();
    if (!::DuplicateHandle(process, toHandle(handle), process, &copy,
                           /*dwDesiredAccess=*/0, /*bInheritHandle=*/FALSE,
                           DUPLICATE_SAME_ACCESS)) {
      return failHandle();
    }
    return fromHandle(copy);
  }

  bool isDiskFile(FileHandle handle) override {
    ::SetLastError(NO_ERROR);
    const DWORD type = ::GetFileType(toHandle(handle));
    // FILE_TYPE_UNKNOWN is also the answer for a failure; GetLastError tells.
    if (type == FILE_TYPE_UNKNOWN && ::GetLastError() != NO_ERROR) return fail();
    return type == FILE_TYPE_DISK;
  }

  bool setFileTimes(FileHandle handle, const FileTime* creation, const FileTime* access,
                    const FileTime* modification) override {
    FILETIME times[3];
    const FileTime* given[3] = {creation, access, modification};
    const FILETIME* pointers[3] = {nullptr, nullptr, nullptr};
    for (int i = 0; i < 3; ++i) {
      if (given[i] != nullptr) {
        times[i] = toFiletime(*given[i]);
        pointers[i] = &times[i];
      }
    }
    return ::SetFileTime(toHandle(handle), pointers[0], pointers[1], pointers[2]) ? true
                                                                                   : fail();
  }

  bool pathExists(const char* path) override {
    // FindFirstFileA finds no entry for a drive root ("D:\") nor for a path
    // ending in a separator ("C:\a\"), yet callers test prefixes such as
    // "D:\New\" and must see existing roots and directories. So one trailing
    // separator (not a trail byte 0x5C) is dropped, and what is found must
    // then be a directory; a bare root, which is no entry of any directory,
    // is asked of GetFileAttributesA instead. The error mode keeps a drive
    // without medium from raising a dialog.
    const std::size_t length = std::strlen(path);
    if (length == 0) return fail(ERROR_PATH_NOT_FOUND);
    char trimmed[kMaxPath];
    const char* query = withoutTrailingSeparator(path, trimmed);
    const std::size_t queryLength = std::strlen(query);
    const bool directoryOnly = query != path;
    const DWORD oldMode = ::GetThreadErrorMode();
    ::SetThreadErrorMode(oldMode | SEM_FAILCRITICALERRORS, /*lpOldMode=*/nullptr);
    bool found = false;
    if (isBareRoot(query, queryLength)) {
      found = ::GetFileAttributesA(query) != INVALID_FILE_ATTRIBUTES;
    } else {
      WIN32_FIND_DATAA data;
      HANDLE search = ::FindFirstFileA(query, &data);
      found = search != INVALID_HANDLE_VALUE;
      if (found) {
        ::FindClose(search);
        if (directoryOnly && (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
          found = false;
          ::SetLastError(ERROR_DIRECTORY);
        }
      }
    }
    if (!found) fail();
    ::SetThreadErrorMode(oldMode, /*lpOldMode=*/nullptr);
    return found;
  }

  bool isLink(const char* path) override {
    // With a trailing separator GetFileAttributesA answers for the folder a
    // link points to, so it is dropped. A drive root is no link (a drive
    // mapped elsewhere, as Wine maps every drive, is the drive itself).
    char trimmed[kMaxPath];
    const char* query = withoutTrailingSeparator(path, trimmed);
    if (query[0] == '\0' || isBareRoot(query, std::strlen(query))) return false;
    const DWORD oldMode = ::GetThreadErrorMode();
    ::SetThreadErrorMode(oldMode | SEM_FAILCRITICALERRORS, /*lpOldMode=*/nullptr);
    const DWORD attributes = ::GetFileAttributesA(query);
    if (attributes == INVALID_FILE_ATTRIBUTES) fail();
    ::SetThreadErrorMode(oldMode, /*lpOldMode=*/nullptr);
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  }

  bool createDirectory(const char* path) override {
    return ::CreateDirectoryA(path, /*lpSecurityAttributes=*/nullptr) ? true : fail();
  }

  bool setAttributes(const char* path, std::uint32_t attributes) override {
    return ::SetFileAttributesA(path, attributes) ? true : fail();
  }

  bool deleteFile(const char* path) override {
    return ::DeleteFileA(path) ? true : fail();
  }

  std::uint32_t currentDirectory(char* buffer, std::uint32_t size) override {
    const DWORD result = ::GetCurrentDirectoryA(size, buffer);
    if (result == 0) fail();
    return result;
  }

  void* allocate(std::size_t size) override {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) fail(ERROR_NOT_ENOUGH_MEMORY);
    return block;
  }

  void release(void* block) override { std::free(block); }

  std::uint32_t lastError() override { return lastError_; }

 private:
  // The position now, by a zero move from the current position.
  bool position(FileHandle handle, DWORD* at) {
    return move(handle, 0, FILE_CURRENT, at);
  }

  bool move(FileHandle handle, LONG distance, DWORD method, DWORD* reached) {
    ::SetLastError(NO_ERROR);
    const DWORD result = ::SetFilePointer(toHandle(handle), distance,
                                          /*lpDistanceToMoveHigh=*/nullptr, method);
    if (result == INVALID_SET_FILE_POINTER && ::GetLastError() != NO_ERROR) return fail();
    *reached = result;
    return true;
  }

  // The one place that records OS errors: GetLastError of the failed call,
  // or a code of our own for a refusal made here.
  bool fail() { return fail(::GetLastError()); }
  bool fail(DWORD error) {
    lastError_ = error;
    return false;
  }
  FileHandle failHandle() {
    fail();
    return kInvalidHandle;
  }

  std::uint32_t lastError_ = 0;
};

}  // namespace

// ---- Conversions -------------------------------------------------------------

void describeError(std::uint32_t code, char* buffer, std::size_t size) {
  if (size == 0) return;
  DWORD length = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  /*lpSource=*/nullptr, code, /*dwLanguageId=*/0, buffer,
                                  static_cast<DWORD>(size), /*Arguments=*/nullptr);
  if (length == 0) {
    std::snprintf(buffer, size, "error %lu", static_cast<unsigned long>(code));
    return;
  }
  // Messages end in "\r\n"; a double-byte character never ends in a space.
  while (length > 0 && (buffer[length - 1] == '\r' || buffer[length - 1] == '\n' ||
                         buffer[length - 1] == ' ')) {
    buffer[--length] = '\0';
  }
}

// The conversions below check the calendar first: Windows refuses a day
// past the end of its month, but some implementations of these calls let
// February 29 of a common year through.
bool dosDateTimeToFileTime(std::uint16_t dosDate, std::uint16_t dosTime, FileTime* fileTime) {
  if (!calendar::isValid(calendar::fromDos(dosDate, dosTime))) return false;
  FILETIME result;
  if (!::DosDateTimeToFileTime(dosDate, dosTime, &result)) return false;
  *fileTime = fromFiletime(result);
  return true;
}

bool utcTimeToFileTime(const UtcTime& time, FileTime* fileTime) {
  SYSTEMTIME system{};
  system.wYear = time.year;
  system.wMonth = time.month;
  system.wDay = time.day;
  system.wHour = time.hour;
  system.wMinute = time.minute;
  system.wSecond = time.second;
  system.wMilliseconds = time.milliseconds;
  FILETIME result;
  if (!calendar::isValid(time) || !::SystemTimeToFileTime(&system, &result)) return false;
  *fileTime = fromFiletime(result);
  return true;
}

bool unixTimeToFileTime(std::int64_t unixSeconds, FileTime* fileTime) {
  UtcTime time{};
  return calendar::fromUnixSeconds(unixSeconds, &time) && utcTimeToFileTime(time, fileTime);
}

bool fileTimeToUtcTime(FileTime fileTime, UtcTime* time) {
  const FILETIME given = toFiletime(fileTime);
  SYSTEMTIME system;
  if (!::FileTimeToSystemTime(&given, &system)) return false;
  *time = UtcTime{system.wYear, system.wMonth,  system.wDay,         system.wHour,
                  system.wMinute, system.wSecond, system.wMilliseconds};
  return true;
}

bool isLeadByte(std::uint8_t byte) { return ::IsDBCSLeadByte(byte) != FALSE; }

// ---- The platform port ----------------------------------------------------------

Port& platformPort() {
  static Win32Port port;
  return port;
}

}  // namespace port
