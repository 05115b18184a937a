// The OS port: the few kernel services that unzip/, image/, maker/ and platform/
// need, behind one narrow interface. port_win32.cc implements it with the
// Win32 calls named on each method; port_posix.cc maps the same contract onto
// POSIX for the host build; fault_port.h wraps any Port to fail chosen calls.
//
// Texts and paths are narrow byte strings in code page 936 (GBK), whatever
// the system's own code page: the Windows port hands them to the wide (W)
// calls through port/wide_text.h. Paths use
// the Windows separator '\'; the POSIX port turns it into '/' character by
// character, so the trail byte 0x5C of a double-byte character is never taken
// as a separator.
//
// Sections: handles and constants; the Port interface; conversions that need
// no OS state; the process-wide current port.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>

namespace port {

// ---- Handles and constants -------------------------------------------------

// An OS file handle: a HANDLE on Windows, a file descriptor on POSIX.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kInvalidHandle = -1;  // INVALID_HANDLE_VALUE / -1

// Windows file attribute flags (the values of FILE_ATTRIBUTE_*).
inline constexpr std::uint32_t kAttrReadOnly = 0x01;
inline constexpr std::uint32_t kAttrHidden = 0x02;
inline constexpr std::uint32_t kAttrSystem = 0x04;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrArchive = 0x20;
inline constexpr std::uint32_t kAttrNormal = 0x80;

// Origins for seek(), with the values of FILE_BEGIN, FILE_CURRENT, FILE_END.
enum class SeekOrigin : std::uint32_t { kStart = 0, kCurrent = 1, kEnd = 2 };

// A file time: 100-nanosecond intervals since 1601-01-01 00:00 UTC.
using FileTime = std::uint64_t;

// Longest path the port takes, terminator included (MAX_PATH).
inline constexpr std::uint32_t kMaxPath = 260;

// The furthest file position, 2 GiB - 1: positions and distances are signed
// 32-bit values (SetFilePointer without the high word).
inline constexpr std::uint32_t kMaxPosition = 0x7FFFFFFF;

// The OS error codes that callers and the fault wrapper name, in this
// platform's numbering (Win32 ERROR_* values, POSIX errno values).
#ifdef _WIN32
inline constexpr std::uint32_t kErrorFileNotFound = 2;      // ERROR_FILE_NOT_FOUND
inline constexpr std::uint32_t kErrorPathNotFound = 3;      // ERROR_PATH_NOT_FOUND
inline constexpr std::uint32_t kErrorAccessDenied = 5;      // ERROR_ACCESS_DENIED
inline constexpr std::uint32_t kErrorInvalidHandle = 6;     // ERROR_INVALID_HANDLE
inline constexpr std::uint32_t kErrorNotEnoughMemory = 8;   // ERROR_NOT_ENOUGH_MEMORY
inline constexpr std::uint32_t kErrorSeek = 25;             // ERROR_SEEK
inline constexpr std::uint32_t kErrorReadFault = 30;        // ERROR_READ_FAULT
inline constexpr std::uint32_t kErrorInvalidParameter = 87; // ERROR_INVALID_PARAMETER
inline constexpr std::uint32_t kErrorDiskFull = 112;        // ERROR_DISK_FULL
inline constexpr std::uint32_t kErrorNegativeSeek = 131;    // ERROR_NEGATIVE_SEEK
inline constexpr std::uint32_t kErrorAlreadyExists = 183;   // ERROR_ALREADY_EXISTS
inline constexpr std::uint32_t kErrorSharingViolation = 32; // ERROR_SHARING_VIOLATION
inline constexpr std::uint32_t kErrorDirectoryNotEmpty = 145; // ERROR_DIR_NOT_EMPTY
#else
inline constexpr std::uint32_t kErrorFileNotFound = ENOENT;
inline constexpr std::uint32_t kErrorPathNotFound = ENOENT;
inline constexpr std::uint32_t kErrorAccessDenied = EACCES;
inline constexpr std::uint32_t kErrorInvalidHandle = EBADF;
inline constexpr std::uint32_t kErrorNotEnoughMemory = ENOMEM;
inline constexpr std::uint32_t kErrorSeek = ESPIPE;
inline constexpr std::uint32_t kErrorReadFault = EIO;
inline constexpr std::uint32_t kErrorInvalidParameter = EINVAL;
inline constexpr std::uint32_t kErrorDiskFull = ENOSPC;
inline constexpr std::uint32_t kErrorNegativeSeek = EINVAL;
inline constexpr std::uint32_t kErrorAlreadyExists = EEXIST;
inline constexpr std::uint32_t kErrorSharingViolation = EBUSY;
inline constexpr std::uint32_t kErrorDirectoryNotEmpty = ENOTEMPTY;
#endif

// ---- The interface -----------------------------------------------------------

// Every method reports failure through its result and leaves the OS error
// code of the failure in lastError() (GetLastError() on Windows, errno on
// POSIX); nothing throws. Implementations are used from one thread.
class Port {
 public:
  virtual ~Port() = default;

  // Opens an existing file for reading, shared for reading by other openers,
  // normal attributes (CreateFileW GENERIC_READ, FILE_SHARE_READ,
  // OPEN_EXISTING). Returns kInvalidHandle on failure, also for a directory.
  virtual FileHandle openForRead(const char* path) = 0;

  // Creates a file anew for writing: an existing file is truncated, nothing
  // is shared while it is open, `attributes` are the creation attributes
  // (CreateFileW GENERIC_WRITE, share 0, CREATE_ALWAYS). An existing
  // read-only file is not replaced. Returns kInvalidHandle on failure.
  virtual FileHandle createForWrite(const char* path, std::uint32_t attributes) = 0;

  // Reads up to `size` bytes (ReadFile). `*bytesRead` gets the count, which
  // is 0 at the end of the file. False on an OS failure.
  virtual bool read(FileHandle handle, void* buffer, std::uint32_t size,
                    std::uint32_t* bytesRead) = 0;

  // Writes `size` bytes in one request (WriteFile). `*bytesWritten` gets the
  // count, which may be short (a full disk). False on an OS failure.
  virtual bool write(FileHandle handle, const void* buffer, std::uint32_t size,
                     std::uint32_t* bytesWritten) = 0;

  // Moves the file position by a signed 32-bit distance from an origin
  // (SetFilePointer without the high word). `*newPosition`, when given, gets
  // the position reached. False when the move fails or the position would
  // be negative or beyond 2 GiB - 1; a refused move leaves the position
  // where it was. Moving past the end of the file is allowed.
  virtual bool seek(FileHandle handle, std::int32_t distance, SeekOrigin origin,
                    std::uint32_t* newPosition) = 0;

  // Writes what the system still holds of a file open for writing to its
  // disk (FlushFileBuffers, fsync), so that it is there after a crash or an
  // ended program. False on an OS failure.
  virtual bool flush(FileHandle handle) = 0;

  // Closes a handle (CloseHandle). False when the OS reports a failure; the
  // handle is released either way.
  virtual bool close(FileHandle handle) = 0;

  // Duplicates a handle with the same access, not inheritable
  // (DuplicateHandle within this process). kInvalidHandle on failure.
  virtual FileHandle duplicate(FileHandle handle) = 0;

  // True when the handle is a disk file (GetFileType == FILE_TYPE_DISK), as
  // opposed to a pipe, a console or a character device.
  virtual bool isDiskFile(FileHandle handle) = 0;

  // Sets the three times of an open file (SetFileTime); a null pointer leaves
  // that time unchanged. The handle must have been opened for writing. On
  // POSIX only access and modification can be set.
  virtual bool setFileTimes(FileHandle handle, const FileTime* creation,
                            const FileTime* access, const FileTime* modification) = 0;

  // True when a file or directory exists at the path itself
  // (GetFileAttributesW; never a search, so '?' and '*' are no patterns and
  // a path holding them does not exist); false for a missing path, a
  // missing drive or a drive without medium, with no message shown. One trailing separator is allowed and asks for a
  // directory: "D:\New\" exists when D:\New is a directory, not when it is a
  // file. A drive root ("D:\", "D:") exists when the drive does.
  virtual bool pathExists(const char* path) = 0;

  // True when the file or directory at the path is itself a link to another
  // place: a reparse point (a junction or a symbolic link: GetFileAttributesW
  // has FILE_ATTRIBUTE_REPARSE_POINT) on Windows, a symbolic link (lstat) on
  // POSIX. Only the last component is asked about; links among the
  // directories before it are followed. One trailing separator is dropped,
  // since the system would otherwise follow the link ("D:\Link\" is the
  // folder it points to). False for a plain file or directory, a drive root
  // and a missing path.
  virtual bool isLink(const char* path) = 0;

  // Creates one directory whose parent exists (CreateDirectoryW). False when
  // anything exists at the path or the parent is missing.
  virtual bool createDirectory(const char* path) = 0;

  // Sets a file's attributes (SetFileAttributesW). On POSIX read-only means
  // "no write permission bits" and the other flags are ignored.
  virtual bool setAttributes(const char* path, std::uint32_t attributes) = 0;

  // Deletes one file (DeleteFileW). False when there is none, for a
  // directory and for a read-only file.
  virtual bool deleteFile(const char* path) = 0;

  // Gives a file or a directory the name `to` on the same volume, keeping
  // its bytes, attributes and times (MoveFileExA without flags: never a
  // copy). False when anything exists at `to` or its parent is missing, when
  // `to` is on another volume, and on Windows for a file that another
  // program holds open without sharing deletion (POSIX shares everything).
  // A read-only file can be moved.
  virtual bool moveFile(const char* from, const char* to) = 0;

  // Removes an empty directory (RemoveDirectoryA). False when it holds
  // anything, is missing or is a file.
  virtual bool removeDirectory(const char* path) = 0;

  // Copies the current directory into `buffer` of `size` bytes, NUL-terminated,
  // with GetCurrentDirectoryA's kind of result: the length without the
  // terminator, or the size needed (terminator included) when the buffer is
  // too small, or 0 on failure, also for a folder whose name code page 936
  // cannot hold. On POSIX the text uses '/' as it is.
  virtual std::uint32_t currentDirectory(char* buffer, std::uint32_t size) = 0;

  // Allocation seam for stream buffers; nullptr when memory cannot be had.
  virtual void* allocate(std::size_t size) = 0;
  virtual void release(void* block) = 0;

  // The OS error code of the most recent failure of this port.
  virtual std::uint32_t lastError() = 0;
};

// A readable text for an OS error code of this platform (FormatMessageW or
// strerror), without a trailing newline, written into `buffer` of `size`
// bytes and NUL-terminated; when it does not fit, cut short or replaced by
// the code's number.
void describeError(std::uint32_t code, char* buffer, std::size_t size);

// ---- Conversions (no OS state, but the Win32 build uses the named calls) ------

// DOS date and time (APPNOTE's MS-DOS format: seconds in units of 2, years
// from 1980) taken as UTC, as DosDateTimeToFileTime does without any
// time-zone correction. False, with *fileTime untouched, when the values are
// not a valid calendar date and time (month 0, day 32, hour 24 and the like).
bool dosDateTimeToFileTime(std::uint16_t dosDate, std::uint16_t dosTime, FileTime* fileTime);

// A broken-down UTC time to a file time (SystemTimeToFileTime). False for
// values outside the calendar.
struct UtcTime {
  std::uint16_t year, month, day, hour, minute, second, milliseconds;
};
bool utcTimeToFileTime(const UtcTime& time, FileTime* fileTime);

// Seconds since 1970-01-01 00:00 UTC to the file time of that second, through
// a broken-down UTC time. False when it falls before 1601.
bool unixTimeToFileTime(std::int64_t unixSeconds, FileTime* fileTime);

// The file time's UTC calendar value (for display; FileTimeToSystemTime).
bool fileTimeToUtcTime(FileTime fileTime, UtcTime* time);

// True when `byte` is a lead byte of a double-byte character of code page
// 936, the code page of the port's paths whatever the system's own
// (IsDBCSLeadByteEx(936)). The POSIX port uses its lead range 0x81-0xFE.
bool isLeadByte(std::uint8_t byte);

// True when a path component (`length` bytes, no separator) names a device
// that Windows opens instead of a file wherever the component stands: its
// part before the first '.', without trailing spaces, is CON, PRN, AUX, NUL,
// CONIN$, CONOUT$, COM0-COM9 or LPT0-LPT9 in any letter case ("nul",
// "aux.txt", "Com1 .log"). The same answer on every platform.
bool isDeviceName(const char* component, std::size_t length);

// ---- The current port ---------------------------------------------------------

// The port that unzip/, image/, maker/ and platform/ use: the platform's own unless
// a test has put another in place.
Port& current();

// Puts `replacement` in place for the lifetime of the guard (tests only).
class ScopedPortOverride {
 public:
  explicit ScopedPortOverride(Port& replacement);
  ~ScopedPortOverride();
  ScopedPortOverride(const ScopedPortOverride&) = delete;
  ScopedPortOverride& operator=(const ScopedPortOverride&) = delete;

 private:
  Port* previous_;
};

}  // namespace port
