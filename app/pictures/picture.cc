// Result names and the choice of decoder by signature.
#include "app/pictures/picture.h"

#include <algorithm>
#include <array>

namespace pictures {

// The names are string literals, so the pointer stays valid and must not be freed. A new code
// needs its own case here, or it yields nullptr.
const char* pictureResultName(PictureResult result) {
  switch (result) {
    case PICTURE_OK: return "PICTURE_OK";
    case PICTURE_NOT_RECOGNISED: return "PICTURE_NOT_RECOGNISED";
    case PICTURE_TRUNCATED: return "PICTURE_TRUNCATED";
    case PICTURE_CORRUPT: return "PICTURE_CORRUPT";
    case PICTURE_TOO_LARGE: return "PICTURE_TOO_LARGE";
    case PICTURE_OUT_OF_MEMORY: return "PICTURE_OUT_OF_MEMORY";
  }
  return nullptr;
}

namespace {

constexpr std::array<std::uint8_t, 3> kJpegSignature = {0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

template <std::size_t N>
bool startsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& signature) {
  // The size is tested first, so equal cannot read past short input: the two bytes FF D8 are
  // simply no match.
  return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

}  // namespace

PictureResult decodePicture(std::span<const std::uint8_t> bytes, Picture& out) {
  if (startsWith(bytes, kJpegSignature)) return decodeJpeg(bytes, out);
  if (startsWith(bytes, kPngSignature)) return decodePng(bytes, out);
  // Both decoders reset the picture themselves; this path calls neither, so it must clear old
  // pixels here.
  out = Picture{};
  return PICTURE_NOT_RECOGNISED;
}

}  // namespace pictures
