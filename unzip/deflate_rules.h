// zlib's rules for a raw deflate stream where libdeflate's decoder is more
// lenient. libdeflate inflates, without an error, streams that zlib's raw
// inflate refuses:
//   - a fixed-code block using literal/length code 286 or 287, or distance
//     code 30 or 31;
//   - a dynamic block header declaring more than 286 literal/length codes or
//     more than 30 distance codes;
//   - a code-length repeat (code 16, 17 or 18) running past the last length;
//   - a match in a block whose distance code is empty;
//   - the unused codeword of a code made of one codeword of length 1 (a lone
//     distance code, or a literal/length code of the end of block alone).
// The whole-entry inflate (unzip/whole_inflate.h) takes libdeflate's result
// only for a stream this check passes, so that the reader's verdict is
// zlib's at every entry size.
#pragma once

#include <cstdint>

namespace unzip {

// True when the raw deflate stream at `data`, read from its first block to
// the end of its last within `size` bytes, holds none of the above and
// nothing else zlib refuses in a block header, a code or a stored block's
// lengths. Bytes after the last block are not looked at. A match's distance
// is not followed: the check is for a stream libdeflate has inflated without
// an error, and libdeflate refuses a distance reaching back before the
// output's start as zlib does. Reads nothing outside the `size` bytes.
bool deflateWithinZlibRules(const std::uint8_t* data, std::uint32_t size);

}  // namespace unzip
