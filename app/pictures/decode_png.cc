// PNG decoding through libpng. libpng reports a fatal error by calling our
// error function, which must not return: it longjmps back to the one guarded
// function below, whose frame and the libpng frames it calls hold only
// trivially destructible objects (the row table lives in the caller's
// PngState), so nothing is skipped. Warnings (such as an unknown ICC
// profile) do not affect the pixels and are dropped.
#include <algorithm>
#include <csetjmp>
#include <new>
#include <vector>

#include <png.h>

#include "app/pictures/picture.h"

namespace pictures {
namespace {

struct PngState {
  std::span<const std::uint8_t> bytes;  // the whole file
  std::size_t position = 0;             // next byte to hand to libpng
  bool ranOut = false;                  // libpng asked for bytes past the end
  std::jmp_buf jump;                    // back into decodeGuarded
  std::vector<png_bytep> rows;          // one pointer per row of the output
};

PngState& state(png_structp png) { return *static_cast<PngState*>(png_get_io_ptr(png)); }

[[noreturn]] void onError(png_structp png, png_const_charp) {
  std::longjmp(static_cast<PngState*>(png_get_error_ptr(png))->jump, 1);
}

void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep data, png_size_t length) {
  PngState& s = state(png);
  if (length > s.bytes.size() - s.position) {
    s.ranOut = true;
    png_error(png, "read past the end of the data");
  }
  std::copy_n(s.bytes.data() + s.position, length, data);
  s.position += length;
}

// Asks libpng for 8-bit B, G, R, A whatever the file's format.
void requestBgra(png_structp png, png_infop info) {
  png_set_expand(png);  // palette to RGB, tRNS to alpha, grey below 8 bits to 8
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// Everything that can call the error function runs in here. May throw
// std::bad_alloc when sizing the pixels or the row table.
PictureResult decodeGuarded(png_structp png, png_infop info, PngState& s, Picture& out) {
  if (setjmp(s.jump) != 0) return s.ranOut ? PICTURE_TRUNCATED : PICTURE_CORRUPT;
  png_read_info(png, info);
  png_uint_32 width = png_get_image_width(png, info);
  png_uint_32 height = png_get_image_height(png, info);
  if (width > static_cast<png_uint_32>(kMaxPictureSide) ||
      height > static_cast<png_uint_32>(kMaxPictureSide)) {
    return PICTURE_TOO_LARGE;
  }
  requestBgra(png, info);
  if (png_get_rowbytes(png, info) != width * 4) return PICTURE_CORRUPT;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.pixels.resize(static_cast<std::size_t>(width) * height);
  s.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) {
    s.rows[y] = reinterpret_cast<png_bytep>(out.pixels.data() + static_cast<std::size_t>(y) * width);
  }
  png_read_image(png, s.rows.data());
  png_read_end(png, nullptr);
  return PICTURE_OK;
}

}  // namespace

PictureResult decodePng(std::span<const std::uint8_t> bytes, Picture& out) {
  out = Picture{};
  PngState s;
  s.bytes = bytes;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, onError, onWarning);
  if (png == nullptr) return PICTURE_OUT_OF_MEMORY;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return PICTURE_OUT_OF_MEMORY;
  }
  png_set_read_fn(png, &s, readBytes);

  PictureResult result;
  try {
    result = decodeGuarded(png, info, s, out);
  } catch (const std::bad_alloc&) {
    result = PICTURE_OUT_OF_MEMORY;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (result != PICTURE_OK) out = Picture{};
  return result;
}

}  // namespace pictures
