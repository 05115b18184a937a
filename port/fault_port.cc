/*
 * Each forwarded call follows one path: countAndCheck numbers it and decides whether a plan or the
 * end of the program makes it fail, the wrapped port does the work, and forwarded notes whose
 * error code counts. Reads and writes also pass their size through allowedSize, which relies on
 * the number just given. Handles and blocks enter the books only when the wrapped port really gave
 * them out. The flag lastFailureInjected_ joins it all: it decides whether lastError answers with
 * the planned code or asks the wrapped port.
 */
#include "port/fault_port.h"

#include <algorithm>

namespace port {
namespace {

std::size_t indexOf(CallKind kind) { return static_cast<std::size_t>(kind); }

// The path without one trailing '\' (a marked link is found either way).
std::string withoutTrailingSeparator(std::string path) {
  if (!path.empty() && path.back() == '\\') path.pop_back();
  return path;
}

}  // namespace

FaultPort::FaultPort(Port& inner) : inner_(inner) {}

// Each kind has one plan, so a second call replaces the failure planned before, while a shortening
// of the same kind stays. The number is matched against the running count: after three reads, nth
// 4 hits the next read.
void FaultPort::failCall(CallKind kind, std::uint32_t nth, std::uint32_t error) {
  Plan& plan = plans_[indexOf(kind)];
  plan.failAt = nth;
  plan.failAfter = false;
  plan.error = error != 0 ? error : defaultError(kind);
}

void FaultPort::failFrom(CallKind kind, std::uint32_t nth, std::uint32_t error) {
  failCall(kind, nth, error);
  // Set after failCall, which resets the flag to false; the other way round only the nth call
  // would fail.
  plans_[indexOf(kind)].failAfter = true;
}

void FaultPort::shortenCall(CallKind kind, std::uint32_t nth, std::uint32_t bytes) {
  Plan& plan = plans_[indexOf(kind)];
  plan.shortAt = nth;
  plan.shortBytes = bytes;
}

void FaultPort::fillDiskAfter(std::uint64_t room, FullDisk how) {
  diskFills_ = true;
  diskRoom_ = room;
  fullDisk_ = how;
}

void FaultPort::markLink(const std::string& path) {
  markedLinks_.push_back(withoutTrailingSeparator(path));
}

void FaultPort::clearFaults() {
  // The counts are kept, so a plan made afterwards still has to number past the calls already
  // made: after five writes the next one is number 6.
  plans_.fill(Plan{});
  endAfter_ = 0;
  diskFills_ = false;
}

std::uint32_t FaultPort::calls(CallKind kind) const { return counts_[indexOf(kind)]; }

std::uint32_t FaultPort::defaultError(CallKind kind) {
  switch (kind) {
    case CallKind::kOpenForRead:
      return kErrorFileNotFound;
    case CallKind::kRead:
      return kErrorReadFault;
    case CallKind::kWrite:
    case CallKind::kFlush:
      return kErrorDiskFull;
    case CallKind::kSeek:
      return kErrorSeek;
    case CallKind::kClose:
    case CallKind::kIsDiskFile:
      return kErrorInvalidHandle;
    case CallKind::kPathExists:
    case CallKind::kIsLink:
      return kErrorPathNotFound;
    case CallKind::kDuplicate:
    case CallKind::kAllocate:
      return kErrorNotEnoughMemory;
    case CallKind::kMoveFile:
      return kErrorSharingViolation;  // another program has the file open
    case CallKind::kRemoveDirectory:
      return kErrorDirectoryNotEmpty;
    case CallKind::kCreateForWrite:
    case CallKind::kSetFileTimes:
    case CallKind::kCreateDirectory:
    case CallKind::kSetAttributes:
    case CallKind::kDeleteFile:
    case CallKind::kCurrentDirectory:
    case CallKind::kCount:
      break;
  }
  return kErrorAccessDenied;
}

bool FaultPort::countAndCheck(CallKind kind) {
  // Counting comes before comparing, so the first call is number 1 and a failAt of 0 can stand for
  // no plan.
  const std::uint32_t number = ++counts_[indexOf(kind)];
  const Plan& plan = plans_[indexOf(kind)];
  ++totalCalls_;
  // With endAfter_ 3, the third call still goes through and the fourth fails, whatever its kind.
  const bool ended = endAfter_ != 0 && totalCalls_ > endAfter_;
  const bool fails = ended || (plan.failAt != 0 &&
                               (number == plan.failAt || (plan.failAfter && number > plan.failAt)));
  if (fails) {
    // The end of the program takes precedence over a planned failure, so a code given to failCall
    // is not reported then.
    injectedError_ = ended ? defaultError(kind) : plan.error;
    lastFailureInjected_ = true;
  }
  return fails;
}

std::uint32_t FaultPort::allowedSize(CallKind kind, std::uint32_t size) const {
  const Plan& plan = plans_[indexOf(kind)];
  // countAndCheck has already counted the current call, so equality means this very call and not
  // the next one.
  if (plan.shortAt != 0 && counts_[indexOf(kind)] == plan.shortAt) {
    // A plan never enlarges a request: with shortBytes 10, a request for 100 becomes 10 and one
    // for 4 stays 4.
    return std::min(size, plan.shortBytes);
  }
  return size;
}

void FaultPort::forwarded(bool failed) {
  // A success leaves the flag alone, so an injected error stays readable through later calls that
  // succeed.
  if (failed) lastFailureInjected_ = false;
}

void FaultPort::track(FileHandle handle) {
  if (handle != kInvalidHandle) openHandles_.push_back(handle);
}

void FaultPort::untrack(FileHandle handle) {
  // A handle that was never tracked is ignored; otherwise one entry goes, since each successful
  // open or duplicate added one.
  const auto found = std::find(openHandles_.begin(), openHandles_.end(), handle);
  if (found != openHandles_.end()) openHandles_.erase(found);
}

FileHandle FaultPort::openForRead(const char* path) {
  if (countAndCheck(CallKind::kOpenForRead)) return kInvalidHandle;
  const FileHandle handle = inner_.openForRead(path);
  forwarded(handle == kInvalidHandle);
  track(handle);
  return handle;
}

FileHandle FaultPort::createForWrite(const char* path, std::uint32_t attributes) {
  if (countAndCheck(CallKind::kCreateForWrite)) return kInvalidHandle;
  const FileHandle handle = inner_.createForWrite(path, attributes);
  forwarded(handle == kInvalidHandle);
  track(handle);
  return handle;
}

bool FaultPort::read(FileHandle handle, void* buffer, std::uint32_t size,
                     std::uint32_t* bytesRead) {
  if (countAndCheck(CallKind::kRead)) {
    *bytesRead = 0;
    return false;
  }
  const bool ok = inner_.read(handle, buffer, allowedSize(CallKind::kRead, size), bytesRead);
  forwarded(!ok);
  return ok;
}

bool FaultPort::write(FileHandle handle, const void* buffer, std::uint32_t size,
                      std::uint32_t* bytesWritten) {
  if (countAndCheck(CallKind::kWrite)) {
    *bytesWritten = 0;
    return false;
  }
  std::uint32_t allowed = allowedSize(CallKind::kWrite, size);
  // The check uses the size left after any planned shortening. With room 10, a write of 16 moves
  // 10 under kShortWrite and leaves no room; under kWholeOrNothing it fails and keeps the 10, so a
  // later write of 8 still succeeds. A write of 0 bytes never exceeds the room and is forwarded.
  if (diskFills_ && allowed > diskRoom_) {
    if (diskRoom_ == 0 || fullDisk_ == FullDisk::kWholeOrNothing) {
      *bytesWritten = 0;
      injectedError_ = kErrorDiskFull;
      lastFailureInjected_ = true;
      return false;
    }
    allowed = static_cast<std::uint32_t>(diskRoom_);
  }
  const bool ok = inner_.write(handle, buffer, allowed, bytesWritten);
  forwarded(!ok);
  // The room shrinks by what was really written, not by what was asked; the minimum keeps the
  // unsigned value from wrapping below 0.
  if (diskFills_) diskRoom_ -= std::min<std::uint64_t>(diskRoom_, *bytesWritten);
  return ok;
}

bool FaultPort::seek(FileHandle handle, std::int32_t distance, SeekOrigin origin,
                     std::uint32_t* newPosition) {
  if (countAndCheck(CallKind::kSeek)) return false;
  const bool ok = inner_.seek(handle, distance, origin, newPosition);
  forwarded(!ok);
  return ok;
}

bool FaultPort::flush(FileHandle handle) {
  if (countAndCheck(CallKind::kFlush)) return false;
  const bool ok = inner_.flush(handle);
  forwarded(!ok);
  return ok;
}

bool FaultPort::close(FileHandle handle) {
  // The handle is released either way, as the contract says.
  const bool injected = countAndCheck(CallKind::kClose);
  const bool ok = inner_.close(handle);
  untrack(handle);
  // Returns before forwarded, so lastError keeps the injected code even if the wrapped close
  // failed as well.
  if (injected) return false;
  forwarded(!ok);
  return ok;
}

FileHandle FaultPort::duplicate(FileHandle handle) {
  if (countAndCheck(CallKind::kDuplicate)) return kInvalidHandle;
  const FileHandle copy = inner_.duplicate(handle);
  forwarded(copy == kInvalidHandle);
  track(copy);
  return copy;
}

bool FaultPort::isDiskFile(FileHandle handle) {
  if (countAndCheck(CallKind::kIsDiskFile)) return false;
  return inner_.isDiskFile(handle);  // false is an answer, not a failure
}

bool FaultPort::setFileTimes(FileHandle handle, const FileTime* creation,
                             const FileTime* access, const FileTime* modification) {
  if (countAndCheck(CallKind::kSetFileTimes)) return false;
  const bool ok = inner_.setFileTimes(handle, creation, access, modification);
  forwarded(!ok);
  return ok;
}

bool FaultPort::pathExists(const char* path) {
  if (countAndCheck(CallKind::kPathExists)) return false;
  const bool found = inner_.pathExists(path);
  // Unlike isDiskFile and isLink, a false here counts as a failure, so lastError then gives the
  // wrapped port's reason.
  forwarded(!found);
  return found;
}

bool FaultPort::isLink(const char* path) {
  if (countAndCheck(CallKind::kIsLink)) return false;
  // A null path becomes an empty text, because a std::string must not be built from a null
  // pointer.
  const std::string asked = withoutTrailingSeparator(path == nullptr ? "" : path);
  if (std::find(markedLinks_.begin(), markedLinks_.end(), asked) != markedLinks_.end()) return true;
  return inner_.isLink(path);  // false is an answer, not a failure
}

bool FaultPort::createDirectory(const char* path) {
  if (countAndCheck(CallKind::kCreateDirectory)) return false;
  const bool ok = inner_.createDirectory(path);
  forwarded(!ok);
  return ok;
}

bool FaultPort::setAttributes(const char* path, std::uint32_t attributes) {
  if (countAndCheck(CallKind::kSetAttributes)) return false;
  const bool ok = inner_.setAttributes(path, attributes);
  forwarded(!ok);
  return ok;
}

bool FaultPort::deleteFile(const char* path) {
  if (countAndCheck(CallKind::kDeleteFile)) return false;
  const bool ok = inner_.deleteFile(path);
  forwarded(!ok);
  return ok;
}

bool FaultPort::moveFile(const char* from, const char* to) {
  if (countAndCheck(CallKind::kMoveFile)) return false;
  const bool ok = inner_.moveFile(from, to);
  forwarded(!ok);
  return ok;
}

bool FaultPort::removeDirectory(const char* path) {
  if (countAndCheck(CallKind::kRemoveDirectory)) return false;
  const bool ok = inner_.removeDirectory(path);
  forwarded(!ok);
  return ok;
}

std::uint32_t FaultPort::currentDirectory(char* buffer, std::uint32_t size) {
  if (countAndCheck(CallKind::kCurrentDirectory)) return 0;
  const std::uint32_t result = inner_.currentDirectory(buffer, size);
  // Only 0 is a failure; a result larger than the buffer is the size needed and passes through
  // unchanged.
  forwarded(result == 0);
  return result;
}

void* FaultPort::allocate(std::size_t size) {
  if (countAndCheck(CallKind::kAllocate)) return nullptr;
  void* block = inner_.allocate(size);
  forwarded(block == nullptr);
  if (block != nullptr) ++liveAllocations_;
  return block;
}

void FaultPort::release(void* block) {
  // Releasing null changes no count, and the check for 0 keeps the unsigned counter from wrapping.
  // Releases are not numbered, so no plan can fail them.
  if (block != nullptr && liveAllocations_ > 0) --liveAllocations_;
  inner_.release(block);
}

std::uint32_t FaultPort::lastError() {
  return lastFailureInjected_ ? injectedError_ : inner_.lastError();
}

}  // namespace port
