// Checks a maker's logo before it goes into the setup program, which draws
// it with its own PNG and JPEG decoders: a PNG must be whole (every chunk's
// CRC right, IHDR first, IEND last, the image data inflating to exactly the
// rows its header gives, each row with a known filter), a JPEG baseline or
// progressive with 8-bit samples and one or three components, its frame
// and scan headers whole and ending in EOI; and no larger than the box it
// is drawn in. setupkit has no picture library (the Linux kits link zlib
// alone), so the JPEG's entropy-coded data are not decoded here.
#pragma once

#include <string>

namespace maker {

// True when `bytes` are such a picture of at most `width` x `height`
// pixels; false, with *why, otherwise.
bool checkLogo(const std::string& bytes, int width, int height, std::string* why);

}  // namespace maker
