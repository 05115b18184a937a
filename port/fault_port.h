// A Port for tests that wraps another one, counts its calls by kind, fails
// chosen calls, shortens chosen reads and writes, and keeps track of the
// handles and memory blocks still open, so tests can assert that nothing
// leaks on any path.
//
// Calls are numbered from 1 per kind, counting failed ones too. An injected
// failure does not reach the wrapped port (except close, which still
// releases the handle), returns the failure result of the method and leaves
// a plausible OS error code in lastError(): a full disk for writes, a read
// fault for reads, and so on (defaultError), or the code given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "port/port.h"

namespace port {

enum class CallKind : std::uint8_t {
  kOpenForRead,
  kCreateForWrite,
  kRead,
  kWrite,
  kSeek,
  kClose,
  kDuplicate,
  kIsDiskFile,
  kSetFileTimes,
  kPathExists,
  kIsLink,
  kCreateDirectory,
  kSetAttributes,
  kDeleteFile,
  kMoveFile,
  kRemoveDirectory,
  kCurrentDirectory,
  kAllocate,
  kFlush,
  kCount,  // number of kinds, not a kind
};

class FaultPort final : public Port {
 public:
  explicit FaultPort(Port& inner);

  // Fails the nth call of `kind` (1 = the next first call), or with
  // failFrom every call from the nth on. error 0 takes defaultError(kind).
  void failCall(CallKind kind, std::uint32_t nth, std::uint32_t error = 0);
  void failFrom(CallKind kind, std::uint32_t nth, std::uint32_t error = 0);

  // Makes the nth read or write move at most `bytes` bytes (a short read at
  // the end of a pipe, a short write on a full disk); it still succeeds.
  void shortenCall(CallKind kind, std::uint32_t nth, std::uint32_t bytes);

  // Stands for a disk with `room` bytes left for writes: once that many
  // have been written in all, the write that reaches past it moves what
  // fits and succeeds short (kShortWrite, as POSIX writes do) or moves
  // nothing and fails (kWholeOrNothing, as a Windows disk does), and every
  // write finding no room fails with a full disk.
  enum class FullDisk : std::uint8_t { kShortWrite, kWholeOrNothing };
  void fillDiskAfter(std::uint64_t room, FullDisk how);

  // Makes isLink answer true for `path` (compared byte for byte, one
  // trailing '\' ignored on either side), as if a link had been planted
  // there; the wrapped port is not asked. Real links still answer true.
  void markLink(const std::string& path);

  // Stands for a program ended in the middle: every call after the first
  // `calls` calls of all kinds fails without reaching the wrapped port (a
  // close still releases its handle, as the system does for an ended
  // program). 0 turns it off.
  void endAfter(std::uint32_t calls) { endAfter_ = calls; }

  // Drops every planned failure and shortening, the end and the full
  // disk; counts and marked links stay.
  void clearFaults();

  std::uint32_t calls(CallKind kind) const;
  std::uint32_t totalCalls() const { return totalCalls_; }

  // Handles opened, created or duplicated through this port and not closed.
  std::size_t openHandleCount() const { return openHandles_.size(); }
  const std::vector<FileHandle>& openHandles() const { return openHandles_; }

  // Blocks allocated through this port and not released.
  std::size_t liveAllocations() const { return liveAllocations_; }

  // The error an injected failure of `kind` reports unless told otherwise.
  static std::uint32_t defaultError(CallKind kind);

  FileHandle openForRead(const char* path) override;
  FileHandle createForWrite(const char* path, std::uint32_t attributes) override;
  bool read(FileHandle handle, void* buffer, std::uint32_t size,
            std::uint32_t* bytesRead) override;
  bool write(FileHandle handle, const void* buffer, std::uint32_t size,
             std::uint32_t* bytesWritten) override;
  bool seek(FileHandle handle, std::int32_t distance, SeekOrigin origin,
            std::uint32_t* newPosition) override;
  bool flush(FileHandle handle) override;
  bool close(FileHandle handle) override;
  FileHandle duplicate(FileHandle handle) override;
  bool isDiskFile(FileHandle handle) override;
  bool setFileTimes(FileHandle handle, const FileTime* creation, const FileTime* access,
                    const FileTime* modification) override;
  bool pathExists(const char* path) override;
  bool isLink(const char* path) override;
  bool createDirectory(const char* path) override;
  bool setAttributes(const char* path, std::uint32_t attributes) override;
  bool deleteFile(const char* path) override;
  bool moveFile(const char* from, const char* to) override;
  bool removeDirectory(const char* path) override;
  std::uint32_t currentDirectory(char* buffer, std::uint32_t size) override;
  void* allocate(std::size_t size) override;
  void release(void* block) override;
  std::uint32_t lastError() override;

 private:
  struct Plan {
    std::uint32_t failAt = 0;        // 0: no failure planned
    bool failAfter = false;          // also every call after failAt
    std::uint32_t error = 0;         // code the failure reports
    std::uint32_t shortAt = 0;       // 0: no shortening planned
    std::uint32_t shortBytes = 0;    // most bytes the short call moves
  };

  // Counts a call of `kind`; true when it is to fail (lastError then set).
  bool countAndCheck(CallKind kind);
  // The size the current call of `kind` may move (after countAndCheck).
  std::uint32_t allowedSize(CallKind kind, std::uint32_t size) const;
  // Notes the result of a forwarded call; the inner port's error then counts.
  void forwarded(bool failed);
  void track(FileHandle handle);
  void untrack(FileHandle handle);

  Port& inner_;
  std::array<std::uint32_t, static_cast<std::size_t>(CallKind::kCount)> counts_{};
  std::array<Plan, static_cast<std::size_t>(CallKind::kCount)> plans_{};
  std::vector<FileHandle> openHandles_;
  std::vector<std::string> markedLinks_;  // without a trailing '\'
  std::size_t liveAllocations_ = 0;
  std::uint32_t totalCalls_ = 0;
  std::uint32_t endAfter_ = 0;
  std::uint32_t injectedError_ = 0;
  bool diskFills_ = false;
  std::uint64_t diskRoom_ = 0;
  FullDisk fullDisk_ = FullDisk::kShortWrite;
  bool lastFailureInjected_ = false;
};

}  // namespace port
