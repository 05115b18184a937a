// Straight inflate into the caller's pieces (see straight_inflate.h).
#include "tests/support/straight_inflate.h"

#include <algorithm>
#include <cstring>

namespace testing_support {

StraightInflate::StraightInflate(const std::uint8_t* source, std::uint32_t sourceLength,
                                 std::uint32_t dataAt, std::uint32_t compressed,
                                 std::uint32_t size)
    : source_(source), sourceLength_(sourceLength), next_(dataAt), compressedLeft_(compressed),
      left_(size) {
  // Negative window bits select raw deflate, the form ZIP entries hold, with no zlib header or
  // checksum.
  inflateInit2(&z_, -MAX_WBITS);
}

StraightInflate::~StraightInflate() { inflateEnd(&z_); }

std::int32_t StraightInflate::read(std::uint8_t* out, std::uint32_t size) {
  // Capped at what the entry still owes: with 10 bytes left a request for 100 becomes 10, and with
  // none left the result is 0 without calling zlib.
  std::uint32_t room = std::min(size, left_);
  std::uint32_t produced = 0;
  while (room > 0) {
    if (z_.avail_in == 0 && compressedLeft_ > 0) {
      const std::uint32_t chunk = std::min<std::uint32_t>(sizeof input_, compressedLeft_);
      // The sum is taken in 64 bits, since in 32 it could wrap and pass the check.
      if (std::uint64_t{next_} + chunk > sourceLength_) return -1;
      std::memcpy(input_, source_ + next_, chunk);
      next_ += chunk;
      compressedLeft_ -= chunk;
      z_.next_in = input_;
      z_.avail_in = chunk;
    }
    // Tested after the refill, so a failed source read gives -1 even when the stream has already
    // ended.
    if (ended_) return -103;
    z_.next_out = out + produced;
    z_.avail_out = room;
    const int status = inflate(&z_, Z_SYNC_FLUSH);
    const std::uint32_t got = room - z_.avail_out;
    left_ -= got;
    room -= got;
    produced += got;
    if (status == Z_STREAM_END) {
      ended_ = true;
      if (left_ != 0) return -103;
      break;
    }
    if (status == Z_NEED_DICT) return Z_DATA_ERROR;
    // Also the way out when the compressed bytes run out before the end marker: inflate can make
    // no progress and gives Z_BUF_ERROR.
    if (status != Z_OK) return status;
  }
  return static_cast<std::int32_t>(produced);
}

}  // namespace testing_support
