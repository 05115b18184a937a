// The platform's file commands for the install: writing the archive,
// deleting a file, the free space of a drive.
#include "platform/win32/win32_platform.h"
#include "platform/write_file.h"
#include "port/port.h"

namespace platform::win32 {

std::string describeSystemError(std::uint32_t code) {
  if (code == 0) return std::string();
  char text[512];
  port::describeError(code, text, sizeof text);
  return text;
}

WriteOutcome Win32Platform::writeToFile(const char* path, const std::uint8_t* byteBlock) {
  std::uint32_t error = 0;
  const std::uint8_t* blocks[] = {byteBlock};
  const WriteStage stage = writeToFileStaged(path, blocks, 1, &error);
  std::string reason = describeSystemError(error);
  if (stage == WriteStage::kNotFinished && reason.empty()) {
    reason = describeSystemError(port::kErrorDiskFull);  // a short write
  }
  return {stage == WriteStage::kWritten, stage != WriteStage::kNotCreated, reason};
}

bool Win32Platform::deleteFile(const char* path) {
  return port::current().deleteFile(path == nullptr ? "" : path);
}

std::optional<std::uint64_t> Win32Platform::freeSpace(const char* directory) {
  ULARGE_INTEGER available;
  if (!GetDiskFreeSpaceExA(directory, &available, /*lpTotalNumberOfBytes=*/nullptr,
                           /*lpTotalNumberOfFreeBytes=*/nullptr)) {
    return std::nullopt;
  }
  return available.QuadPart;
}

}  // namespace platform::win32
