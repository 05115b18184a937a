// The port on Windows: each method is the Win32 call its contract names,
// the wide (W) function, with the path turned from code page 936 into
// UTF-16 by wide_text.h (never through the system's ANSI code page).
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
#include "port/wide_text.h"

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

// The path as the W functions take it: false, with *wide empty, when it
// holds bytes that are no code page 936 character.
bool widePath(const char* path, WideText* wide) {
  return wideFromCodePage936(path == nullptr ? std::string_view() : std::string_view(path), wide);
}

// True when the path holds a wildcard. No file or directory has '?' or '*'
// in its name, yet a search takes them as patterns and some systems' file
// calls pass them on; so such a path names nothing.
bool holdsWildcard(const WideText& path) {
  return path.find_first_of(L"?*") != WideText::npos;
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
    WideText wide;
    if (!widePath(path, &wide)) return failHandle(ERROR_NO_UNICODE_TRANSLATION);
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                  /*lpSecurityAttributes=*/nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, /*hTemplateFile=*/nullptr);
    if (handle == INVALID_HANDLE_VALUE) return failHandle();
    return fromHandle(handle);
  }

  FileHandle createForWrite(const char* path, std::uint32_t attributes) override {
    // Windows refuses to replace a read-only file. Wine leaves that refusal
    // to the host, which grants it to root; asking first keeps the answer
    // the same everywhere.
    WideText wide;
    if (!widePath(path, &wide)) return failHandle(ERROR_NO_UNICODE_TRANSLATION);
    const DWORD existing = ::GetFileAttributesW(wide.c_str());
    if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY) != 0 &&
        (existing & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      fail(ERROR_ACCESS_DENIED);
      return kInvalidHandle;
    }
    HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, /*dwShareMode=*/0,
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

  bool flush(FileHandle handle) override {
    return ::FlushFileBuffers(toHandle(handle)) ? true : fail();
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
    // The path alone is asked about (GetFileAttributesW), never searched
    // for, so '?' and '*' are no patterns: a path holding them names
    // nothing. One trailing separator (not a trail byte 0x5C) asks for a
    // directory: it is dropped, and what is there must be a directory. The
    // error mode keeps a drive without medium from raising a dialog.
    if (path == nullptr || path[0] == '\0') return fail(ERROR_PATH_NOT_FOUND);
    char trimmed[kMaxPath];
    const char* query = withoutTrailingSeparator(path, trimmed);
    const bool directoryOnly = query != path;
    WideText wide;
    if (!widePath(query, &wide)) return fail(ERROR_NO_UNICODE_TRANSLATION);
    if (holdsWildcard(wide)) return fail(ERROR_INVALID_NAME);
    const DWORD attributes = attributesOf(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES) return fail();
    if (directoryOnly && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      return fail(ERROR_DIRECTORY);
    }
    return true;
  }

  bool isLink(const char* path) override {
    // With a trailing separator GetFileAttributesW answers for the folder a
    // link points to, so it is dropped. A drive root is no link (a drive
    // mapped elsewhere, as Wine maps every drive, is the drive itself).
    char trimmed[kMaxPath];
    const char* query = withoutTrailingSeparator(path, trimmed);
    if (query[0] == '\0' || isBareRoot(query, std::strlen(query))) return false;
    WideText wide;
    if (!widePath(query, &wide)) return fail(ERROR_NO_UNICODE_TRANSLATION);
    if (holdsWildcard(wide)) return fail(ERROR_INVALID_NAME);
    const DWORD attributes = attributesOf(wide);
    if (attributes == INVALID_FILE_ATTRIBUTES) fail();
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  }

  bool createDirectory(const char* path) override {
    WideText wide;
    if (!widePath(path, &wide)) return fail(ERROR_NO_UNICODE_TRANSLATION);
    if (holdsWildcard(wide)) return fail(ERROR_INVALID_NAME);
    return ::CreateDirectoryW(wide.c_str(), /*lpSecurityAttributes=*/nullptr) ? true : fail();
  }

  bool setAttributes(const char* path, std::uint32_t attributes) override {
    WideText wide;
    if (!widePath(path, &wide)) return fail(ERROR_NO_UNICODE_TRANSLATION);
    return ::SetFileAttributesW(wide.c_str(), attributes) ? true : fail();
  }

  bool deleteFile(const char* path) override {
    WideText wide;
    if (!widePath(path, &wide)) return fail(ERROR_NO_UNICODE_TRANSLATION);
    return ::DeleteFileW(wide.c_str()) ? true : fail();
  }

  bool moveFile(const char* from, const char* to) override {
    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails rather
    // than copying; without MOVEFILE_REPLACE_EXISTING nothing is replaced.
    WideText source;
    WideText target;
    if (!widePath(from, &source) || !widePath(to, &target)) {
      return fail(ERROR_NO_UNICODE_TRANSLATION);
    }
    if (holdsWildcard(target)) return fail(ERROR_INVALID_NAME);
    return ::MoveFileExW(source.c_str(), target.c_str(), /*dwFlags=*/0) ? true : fail();
  }

  bool removeDirectory(const char* path) override {
    WideText wide;
    if (!widePath(path, &wide)) return fail(ERROR_NO_UNICODE_TRANSLATION);
    return ::RemoveDirectoryW(wide.c_str()) ? true : fail();
  }

  std::uint32_t currentDirectory(char* buffer, std::uint32_t size) override {
    // The folder in code page 936; one that code page 936 cannot name is a
    // failure, never a path with '?' in it.
    WideText wide(MAX_PATH, L'\0');
    DWORD length = ::GetCurrentDirectoryW(static_cast<DWORD>(wide.size()), wide.data());
    if (length >= wide.size()) {
      wide.assign(length, L'\0');
      length = ::GetCurrentDirectoryW(static_cast<DWORD>(wide.size()), wide.data());
    }
    if (length == 0 || length >= wide.size()) {
      fail();
      return 0;
    }
    wide.resize(length);
    std::string text;
    if (!codePage936FromWide(wide, &text)) {
      fail(ERROR_NO_UNICODE_TRANSLATION);
      return 0;
    }
    const auto needed = static_cast<std::uint32_t>(text.size());
    if (size <= needed) return needed + 1;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return needed;
  }

  void* allocate(std::size_t size) override {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) fail(ERROR_NOT_ENOUGH_MEMORY);
    return block;
  }

  void release(void* block) override { std::free(block); }

  std::uint32_t lastError() override { return lastError_; }

 private:
  // GetFileAttributesW with no dialog for a drive without medium.
  static DWORD attributesOf(const WideText& path) {
    const DWORD oldMode = ::GetThreadErrorMode();
    ::SetThreadErrorMode(oldMode | SEM_FAILCRITICALERRORS, /*lpOldMode=*/nullptr);
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    const DWORD error = ::GetLastError();
    ::SetThreadErrorMode(oldMode, /*lpOldMode=*/nullptr);
    ::SetLastError(error);
    return attributes;
  }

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
  FileHandle failHandle() { return failHandle(::GetLastError()); }
  FileHandle failHandle(DWORD error) {
    fail(error);
    return kInvalidHandle;
  }

  std::uint32_t lastError_ = 0;
};

}  // namespace

// ---- Conversions -------------------------------------------------------------

void describeError(std::uint32_t code, char* buffer, std::size_t size) {
  if (size == 0) return;
  wchar_t words[512];
  DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  /*lpSource=*/nullptr, code, /*dwLanguageId=*/0, words,
                                  sizeof words / sizeof words[0], /*Arguments=*/nullptr);
  // Messages end in "\r\n".
  while (length > 0 && (words[length - 1] == L'\r' || words[length - 1] == L'\n' ||
                         words[length - 1] == L' ')) {
    --length;
  }
  std::string text;
  if (length == 0 || !codePage936FromWide(WideView(words, length), &text) ||
      text.size() >= size) {
    // No words, or words code page 936 cannot hold (or too long): the number.
    std::snprintf(buffer, size, "error %lu", static_cast<unsigned long>(code));
    return;
  }
  std::memcpy(buffer, text.c_str(), text.size() + 1);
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

bool isLeadByte(std::uint8_t byte) { return ::IsDBCSLeadByteEx(936, byte) != FALSE; }

// ---- The platform port ----------------------------------------------------------

Port& platformPort() {
  static Win32Port port;
  return port;
}

}  // namespace port
