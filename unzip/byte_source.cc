// The byte source: positioning and reading over a handle or a memory block.
#include "unzip/byte_source.h"

#include <cstring>

namespace unzip {

// Gives the directory cursor one way to position and read, whether the bytes come from a platform
// handle or a caller's block. sourceReadAt joins sourceSeek and sourceRead, which share the
// position kept in the source. For a private handle a platform seek records handlePosition, a read
// advances it, and a failed platform call resets it to -1, so that only a known position can spare
// a seek.
bool sourceSeek(ByteSource& source, std::int64_t distance, port::SeekOrigin origin,
                std::uint32_t* newPosition) {
  if (source.isHandle) {
    if (origin == port::SeekOrigin::kStart) distance += source.origin;
    // This is the signed 32-bit range, checked after the origin is added, so the cast in the
    // platform call below cannot change the value.
    if (distance < -static_cast<std::int64_t>(kMaxPosition) - 1 || distance > kMaxPosition) {
      return false;
    }
    if (origin == port::SeekOrigin::kStart && distance >= 0 &&
        distance == source.handlePosition) {
      if (newPosition != nullptr) *newPosition = static_cast<std::uint32_t>(distance);
      return true;
    }
    std::uint32_t reached = 0;
    const bool moved =
        port::current().seek(source.handle, static_cast<std::int32_t>(distance), origin, &reached);
    // A handle that is not private stays at -1, which the shortcut above cannot match because it
    // needs a distance of 0 or more.
    source.handlePosition = moved && source.positionIsPrivate ? std::int64_t{reached} : -1;
    if (moved && newPosition != nullptr) *newPosition = reached;
    return moved;
  }
  std::int64_t base = 0;
  if (origin == port::SeekOrigin::kCurrent) base = source.blockPosition;
  if (origin == port::SeekOrigin::kEnd) base = source.blockLength;
  const std::int64_t target = base + distance;
  // A target past the block's end is accepted; sourceRead then gives 0 bytes.
  if (target < 0 || target > kMaxPosition) return false;
  source.blockPosition = static_cast<std::uint32_t>(target);
  if (newPosition != nullptr) *newPosition = source.blockPosition;
  return true;
}

std::uint32_t sourceRead(ByteSource& source, void* buffer, std::uint32_t size) {
  if (source.isHandle) {
    if (size == 0) return 0;  // an empty extra field: nothing to ask the platform for
    std::uint32_t got = 0;
    if (!port::current().read(source.handle, buffer, size, &got)) {
      source.error = true;
      source.handlePosition = -1;
      return 0;
    }
    if (source.handlePosition >= 0) source.handlePosition += got;
    return got;
  }
  // Tested first because the subtraction below is unsigned and would wrap for a position past the
  // end.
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
  // Cleared so that a second close finds no handle to close.
  source.handle = port::kInvalidHandle;
  source.handlePosition = -1;
  source.block = nullptr;
  source.blockLength = 0;
  source.blockPosition = 0;
}

}  // namespace unzip
