// The write-to-file command (see write_file.h).
#include "platform/write_file.h"

#include "port/port.h"
#include "segment/byte_block.h"

namespace platform {

WriteStage writeToFileStaged(const char* fileName, const std::uint8_t* const* byteBlocks,
                             std::size_t blockCount, std::uint32_t* error) {
  *error = 0;
  if (fileName == nullptr || fileName[0] == '\0') return WriteStage::kNotCreated;
  port::Port& os = port::current();
  // From a successful create on, each way out of this function closes the handle exactly once.
  const port::FileHandle file = os.createForWrite(fileName, port::kAttrNormal);
  if (file == port::kInvalidHandle) {
    *error = os.lastError();
    return WriteStage::kNotCreated;
  }
  for (std::size_t i = 0; i < blockCount; ++i) {
    // The count is signed and must be tested before the cast below, where -1 would become a
    // request for 4294967295 bytes.
    const std::int32_t count = segment::byteBlockCount(byteBlocks[i]);
    if (count <= 0) continue;
    const std::uint32_t size = static_cast<std::uint32_t>(count);
    std::uint32_t written = 0;
    if (!os.write(file, segment::byteBlockBytes(byteBlocks[i]), size, &written)) {
      *error = os.lastError();
      // The error code was fetched before this call, which could replace it.
      os.close(file);  // keeps what was written
      return WriteStage::kNotFinished;
    }
    if (written != size) {
      os.close(file);
      return WriteStage::kNotFinished;
    }
  }
  // The close decides the result too: it can fail after every block went out whole.
  if (os.close(file)) return WriteStage::kWritten;
  *error = os.lastError();
  return WriteStage::kNotFinished;
}

bool writeToFile(const char* fileName, const std::uint8_t* const* byteBlocks,
                 std::size_t blockCount) {
  std::uint32_t error;
  // The callee sets error before anything else, so it needs no initial value here.
  return writeToFileStaged(fileName, byteBlocks, blockCount, &error) == WriteStage::kWritten;
}

}  // namespace platform
