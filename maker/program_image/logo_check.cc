// Checks a logo (see logo_check.h).
//
// Sections: PNG; JPEG; the check.
#include "maker/program_image/logo_check.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

#include "maker/program_image/png_signature.h"

namespace maker {
namespace {

struct Size {
  std::uint32_t width = 0, height = 0;
};

std::uint32_t be32(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

std::uint32_t be16(const std::uint8_t* at) { return (std::uint32_t{at[0]} << 8) | at[1]; }

bool refuse(std::string* why, const char* text) {
  *why = text;
  return false;
}

// ---- PNG -----------------------------------------------------------------------------------

// Bits per pixel for a colour type and bit depth; 0 for a combination PNG
// does not have.
std::uint32_t pngBitsPerPixel(std::uint8_t colourType, std::uint8_t depth) {
  switch (colourType) {
    case 0: return (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16) ? depth : 0;
    case 3: return (depth == 1 || depth == 2 || depth == 4 || depth == 8) ? depth : 0;
    case 2: return (depth == 8 || depth == 16) ? 3u * depth : 0;
    case 4: return (depth == 8 || depth == 16) ? 2u * depth : 0;
    case 6: return (depth == 8 || depth == 16) ? 4u * depth : 0;
    default: return 0;
  }
}

// The bytes the image data inflate to: each row of each pass with its
// filter byte in front.
std::uint64_t pngDataSize(std::uint32_t width, std::uint32_t height, std::uint32_t bits, bool interlaced) {
  auto rows = [&](std::uint64_t w, std::uint64_t h) { return w == 0 || h == 0 ? 0 : h * (1 + (w * bits + 7) / 8); };
  if (!interlaced) return rows(width, height);
  static constexpr std::uint32_t kStart[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
  static constexpr std::uint32_t kStep[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
  std::uint64_t total = 0;
  for (int pass = 0; pass < 7; ++pass) {
    const std::uint64_t w = width > kStart[pass][0] ? (width - kStart[pass][0] + kStep[pass][0] - 1) / kStep[pass][0] : 0;
    const std::uint64_t h = height > kStart[pass][1] ? (height - kStart[pass][1] + kStep[pass][1] - 1) / kStep[pass][1] : 0;
    total += rows(w, h);
  }
  return total;
}

// A picture larger than the box is left to the caller's size test before
// any of its rows are inflated.
bool checkPng(const std::string& file, const Size& box, Size* size, std::string* why) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  std::string data;  // the IDAT chunks, joined
  std::size_t at = kPngSignature.size();
  bool header = false, palette = false, end = false;
  std::uint8_t colourType = 0, depth = 0, interlace = 0;
  while (!end) {
    if (file.size() - at < 12) return refuse(why, "the PNG is cut short");
    const std::uint32_t length = be32(bytes + at);
    if (length > file.size() - at - 12) return refuse(why, "the PNG is cut short");
    const std::uint8_t* type = bytes + at + 4;
    const std::uint8_t* body = type + 4;
    const auto crc = static_cast<std::uint32_t>(crc32(0, type, length + 4));
    if (crc != be32(body + length)) return refuse(why, "a PNG chunk's CRC is wrong");
    if (!header && std::memcmp(type, "IHDR", 4) != 0) return refuse(why, "the PNG does not start with IHDR");
    if (std::memcmp(type, "IHDR", 4) == 0) {
      if (header || length != 13) return refuse(why, "the PNG's IHDR is wrong");
      header = true;
      size->width = be32(body);
      size->height = be32(body + 4);
      depth = body[8];
      colourType = body[9];
      interlace = body[12];
      if (pngBitsPerPixel(colourType, depth) == 0 || body[10] != 0 || body[11] != 0 || interlace > 1) {
        return refuse(why, "the PNG's header names a format PNG does not have");
      }
    } else if (std::memcmp(type, "PLTE", 4) == 0) {
      palette = true;
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      data.append(reinterpret_cast<const char*>(body), length);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      end = true;
    } else if ((type[0] & 0x20) == 0) {
      return refuse(why, "the PNG has a critical chunk no decoder knows");
    }
    at += 12 + length;
  }
  if (colourType == 3 && !palette) return refuse(why, "the PNG has a palette colour type but no PLTE");
  if (size->width == 0 || size->height == 0 || size->width > 8192 || size->height > 8192) {
    return refuse(why, "the PNG is empty or larger than 8192 pixels a side");
  }
  if (size->width > box.width || size->height > box.height) return true;
  const std::uint32_t bits = pngBitsPerPixel(colourType, depth);
  const std::uint64_t expected = pngDataSize(size->width, size->height, bits, interlace == 1);
  std::string rows(static_cast<std::size_t>(expected) + 1, '\0');
  uLongf produced = static_cast<uLongf>(rows.size());
  if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &produced,
                 reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size())) != Z_OK ||
      produced != expected) {
    return refuse(why, "the PNG's image data do not inflate to the rows its header gives");
  }
  if (interlace == 0) {
    const std::uint64_t stride = 1 + (std::uint64_t{size->width} * bits + 7) / 8;
    for (std::uint64_t row = 0; row < size->height; ++row) {
      if (static_cast<std::uint8_t>(rows[static_cast<std::size_t>(row * stride)]) > 4) {
        return refuse(why, "a PNG row has an unknown filter");
      }
    }
  }
  return true;
}

// ---- JPEG ----------------------------------------------------------------------------------

bool checkJpeg(const std::string& file, Size* size, std::string* why) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.data());
  std::size_t at = 2;
  bool frame = false;
  while (true) {
    if (file.size() - at < 4 || bytes[at] != 0xFF) return refuse(why, "the JPEG's markers are broken or cut short");
    const std::uint8_t marker = bytes[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const std::uint32_t length = be16(bytes + at + 2);
    if (length < 2 || length > file.size() - at - 2) return refuse(why, "the JPEG is cut short");
    const std::uint8_t* body = bytes + at + 4;
    if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) {
      if (length < 8) return refuse(why, "the JPEG's frame header is cut short");
      const std::uint32_t components = body[5];
      if (body[0] != 8 || (components != 1 && components != 3) || length != 8 + 3 * components) {
        return refuse(why, "the JPEG is not 8-bit with one or three components");
      }
      size->height = be16(body + 1);
      size->width = be16(body + 3);
      frame = true;
    } else if ((marker >= 0xC3 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)) {
      return refuse(why, "the JPEG is neither baseline nor progressive (lossless or arithmetic coding)");
    } else if (marker == 0xDA) {
      break;  // the first scan: the entropy-coded data follow
    }
    at += 2 + length;
  }
  if (!frame) return refuse(why, "the JPEG has no frame header before its first scan");
  if (size->width == 0 || size->height == 0) return refuse(why, "the JPEG has no size");
  if (file.size() < 2 || bytes[file.size() - 2] != 0xFF || bytes[file.size() - 1] != 0xD9) {
    return refuse(why, "the JPEG does not end with its end marker (cut short)");
  }
  return true;
}

}  // namespace

// ---- The check -------------------------------------------------------------------------------

bool checkLogo(const std::string& bytes, int width, int height, std::string* why) {
  Size size;
  const Size box{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
  std::string problem;
  bool good;
  if (startsAsPng(bytes)) {
    good = checkPng(bytes, box, &size, &problem);
  } else if (bytes.size() >= 3 && static_cast<std::uint8_t>(bytes[0]) == 0xFF &&
             static_cast<std::uint8_t>(bytes[1]) == 0xD8 && static_cast<std::uint8_t>(bytes[2]) == 0xFF) {
    good = checkJpeg(bytes, &size, &problem);
  } else {
    *why = "not a PNG or JPEG picture";
    return false;
  }
  if (!good) {
    *why = "the picture cannot be decoded: " + problem;
    return false;
  }
  if (size.width > box.width || size.height > box.height) {
    *why = "the picture is " + std::to_string(size.width) + " x " + std::to_string(size.height) +
           " pixels; the logo takes at most " + std::to_string(width) + " x " + std::to_string(height);
    return false;
  }
  return true;
}

}  // namespace maker
