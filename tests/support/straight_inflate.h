// The entry stream's reference for deflated data: inflating straight into
// each piece the caller asks for, with a 16,384-byte input buffer refilled at
// the top of the loop whenever it is empty. The entry stream inflates ahead
// into a buffer of its own and must give, call by call, the same result and
// the same bytes in the caller's piece as this does.
#pragma once

#include <zlib.h>

#include <cstdint>

namespace testing_support {

class StraightInflate {
 public:
  // The entry's `compressed` bytes start at `dataAt` in a source of
  // `sourceLength` bytes at `source`; a read that would pass the source's
  // end fails, as the reader's memory source does. `size` is the declared
  // uncompressed size.
  StraightInflate(const std::uint8_t* source, std::uint32_t sourceLength, std::uint32_t dataAt,
                  std::uint32_t compressed, std::uint32_t size);
  ~StraightInflate();
  StraightInflate(const StraightInflate&) = delete;
  StraightInflate& operator=(const StraightInflate&) = delete;

  // Up to `size` bytes into `out`: the count, 0 at the end, or a negative
  // result (-1 for a failed read, -103 for a deflate stream that ends early,
  // a zlib code otherwise), with the bytes inflated before it left in `out`.
  std::int32_t read(std::uint8_t* out, std::uint32_t size);

 private:
  const std::uint8_t* source_;
  std::uint32_t sourceLength_;
  std::uint32_t next_;             // where the next input piece starts
  std::uint32_t compressedLeft_;
  std::uint32_t left_;             // uncompressed bytes not yet produced
  std::uint8_t input_[16384];
  z_stream z_{};
  bool ended_ = false;
};

}  // namespace testing_support
