// The byte source: positioning and reading over a handle or a memory block.
#include "unzip/byte_source.h"

#include <cstring>

namespace unzip {

bool sourceSeek(ByteSource& source, std::int64_t distance, port::SeekOrigin origin,
                std::uint32_t* newPosition) {
  if (source.isHandle) {
    if (origin == port::SeekOrigin::kStart) distance += source.origin;
    if (distance < -static_cast<std::int64_t>(kMaxPosition) - 1 || distance > kMaxPosition) {
      return false;
    }
    return port::current().seek(source.handle, static_cast<std::int32_t>(distance), origin,
                                newPosition);
  }
  std::int64_t base = 0;
  if (origin == port::SeekOrigin::kCurrent) base = source.blockPosition;
  if (origin == port::SeekOrigin::kEnd) base = source.blockLength;
  const std::int64_t target = base + distance;
  if (target < 0 || target > kMaxPosition) return false;
  source.blockPosition = static_cast<std::uint32_t>(target);
  if (newPosition != nullptr) *newPosition = source.blockPosition;
  return true;
}

std::uint32_t sourceRead(ByteSource& source, void* buffer, std::uint32_t size) {
  if (source.isHandle) {
    std::uint32_t got = 0;
    if (!port::current().read(source.handle, buffer, size, &got)) {
      source.error = true;
      return 0;
    }
    return got;
  }
  if (source.blockPosition >= source.blockLength) return 0;
  const std::uint32_t available = source.blockLength - source.blockPosition;
  const std::uint32_t count = size < available ? size : available;
  std::memcpy(buffer, source.block + source.blockPosition, count);
  source.blockPosition += count;
  return count;
}

CursorStatus sourceReadAt(ByteSource& source, std::uint64_t position, void* buffer,
                          std::uint32_t size) {
  if (position > kMaxPosition) return CUR_IO_ERROR;
  if (!sourceSeek(source, static_cast<std::int64_t>(position), port::SeekOrigin::kStart)) {
    return CUR_IO_ERROR;
  }
  return sourceRead(source, buffer, size) == size ? CUR_OK : CUR_IO_ERROR;
}

void sourceClose(ByteSource& source) {
  if (source.isHandle && source.handle != port::kInvalidHandle) {
    port::current().close(source.handle);
  }
  source.handle = port::kInvalidHandle;
  source.block = nullptr;
  source.blockLength = 0;
  source.blockPosition = 0;
}

}  // namespace unzip
