// Decoding the setup window's pictures: JPEG (baseline and progressive,
// through libjpeg) and PNG (through libpng) bytes into 32-bit pixels.
//
// Pixels are 0xAARRGGBB values, rows top-down, no padding; in memory (little
// endian) each is the bytes B, G, R, A, the layout of a top-down 32-bit
// device-independent bitmap. Alpha is straight, not premultiplied: JPEG
// pixels have alpha 255; PNG pixels keep the file's alpha (255 where the file
// has none). No colour management is applied: embedded profiles, gamma and
// chromaticities are ignored.
//
// Failures are results, never exceptions: library errors are caught inside
// the decoder (each keeps its setjmp/longjmp error handling to itself), an
// allocation failure becomes PICTURE_OUT_OF_MEMORY, and nothing is printed.
// On any result but PICTURE_OK the Picture is left empty (0 x 0, no pixels).
//
// Sections: result codes; the picture; decoders.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pictures {

// ---- Result codes --------------------------------------------------------------

enum PictureResult : std::uint32_t {
  PICTURE_OK = 0,
  PICTURE_NOT_RECOGNISED,   // decodePicture: neither a JPEG nor a PNG signature
  PICTURE_TRUNCATED,        // the data end before the image does
  PICTURE_CORRUPT,          // a bad marker, chunk, CRC, code or header value
  PICTURE_TOO_LARGE,        // wider or taller than kMaxPictureSide
  PICTURE_OUT_OF_MEMORY,    // the pixels (or the library's tables) cannot be had
};

// The code's name ("PICTURE_OK", ...), or nullptr for any other value.
const char* pictureResultName(PictureResult result);

// ---- The picture -------------------------------------------------------------

// The largest width or height accepted; larger pictures are refused before
// any pixel memory is taken.
inline constexpr int kMaxPictureSide = 8192;

struct Picture {
  int width = 0;                      // pixels
  int height = 0;                     // pixels
  std::vector<std::uint32_t> pixels;  // width * height values, 0xAARRGGBB, top row first

  bool empty() const { return pixels.empty(); }
  std::uint32_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
};

// ---- Decoders --------------------------------------------------------------------

// Decodes a whole JPEG file held in `bytes` into `out`. Baseline and
// progressive, 8-bit, greyscale, YCbCr or RGB. Any warning libjpeg gives
// (premature end, damaged entropy data, a missing restart marker) fails the
// decode: PICTURE_TRUNCATED when the data ended early, else PICTURE_CORRUPT.
PictureResult decodeJpeg(std::span<const std::uint8_t> bytes, Picture& out);

// Decodes a whole PNG file held in `bytes` into `out`: every colour type and
// bit depth, interlaced or not, with tRNS turned into alpha and 16-bit
// samples reduced to 8. PICTURE_TRUNCATED when the data end before IEND's
// image data are complete; PICTURE_CORRUPT for a bad signature, CRC or zlib
// stream.
PictureResult decodePng(std::span<const std::uint8_t> bytes, Picture& out);

// Chooses the decoder by the signature (FF D8 FF for JPEG, the 8-byte PNG
// signature); PICTURE_NOT_RECOGNISED for anything else, `out` left empty.
PictureResult decodePicture(std::span<const std::uint8_t> bytes, Picture& out);

}  // namespace pictures
