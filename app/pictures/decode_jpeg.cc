// JPEG decoding through libjpeg. libjpeg reports a fatal error by calling the
// error manager's error_exit, which must not return: ours longjmps back to
// the one guarded function below, whose frame and the libjpeg frames it
// calls hold only trivially destructible objects, so nothing is skipped.
// Warnings are recorded rather than printed, and fail the decode.
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <new>

#include <jerror.h>
#include <jpeglib.h>

#include "app/pictures/picture.h"

namespace pictures {
namespace {

struct ErrorManager {
  jpeg_error_mgr base;      // first, so a j_common_ptr's err is also this
  std::jmp_buf jump;        // back into decodeGuarded
  bool sawEnd = false;      // "premature end of file" was reported
  bool sawWarning = false;  // any other warning
  int errorCode = 0;        // the fatal error's message code, 0 if none
};

ErrorManager& errors(j_common_ptr info) { return *reinterpret_cast<ErrorManager*>(info->err); }

[[noreturn]] void onError(j_common_ptr info) {
  errors(info).errorCode = info->err->msg_code;
  std::longjmp(errors(info).jump, 1);
}

void onMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  if (info->err->msg_code == JWRN_JPEG_EOF) {
    errors(info).sawEnd = true;
  } else {
    errors(info).sawWarning = true;
  }
  info->err->num_warnings++;
}

void printNothing(j_common_ptr) {}

// Reads the header and sizes `out`; may throw std::bad_alloc.
PictureResult startDecoding(jpeg_decompress_struct& info, Picture& out) {
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return PICTURE_CORRUPT;
  if (info.image_width > static_cast<JDIMENSION>(kMaxPictureSide) ||
      info.image_height > static_cast<JDIMENSION>(kMaxPictureSide)) {
    return PICTURE_TOO_LARGE;
  }
  info.out_color_space = JCS_EXT_BGRA;  // B, G, R, 0xFF in memory: 0xFFRRGGBB
  jpeg_start_decompress(&info);
  out.width = static_cast<int>(info.output_width);
  out.height = static_cast<int>(info.output_height);
  out.pixels.resize(static_cast<std::size_t>(info.output_width) * info.output_height);
  return PICTURE_OK;
}

void readRows(jpeg_decompress_struct& info, Picture& out) {
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(
        out.pixels.data() + static_cast<std::size_t>(info.output_scanline) * info.output_width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
}

// Everything that can call error_exit runs in here.
PictureResult decodeGuarded(jpeg_decompress_struct& info, ErrorManager& manager,
                            std::span<const std::uint8_t> bytes, Picture& out) {
  if (setjmp(manager.jump) != 0) {
    return manager.errorCode == JERR_OUT_OF_MEMORY ? PICTURE_OUT_OF_MEMORY : PICTURE_CORRUPT;
  }
  jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  PictureResult started = startDecoding(info, out);
  if (started != PICTURE_OK) return started;
  readRows(info, out);
  return PICTURE_OK;
}

}  // namespace

PictureResult decodeJpeg(std::span<const std::uint8_t> bytes, Picture& out) {
  out = Picture{};
  jpeg_decompress_struct info{};
  ErrorManager manager;
  info.err = jpeg_std_error(&manager.base);
  manager.base.error_exit = onError;
  manager.base.emit_message = onMessage;
  manager.base.output_message = printNothing;

  PictureResult result = PICTURE_CORRUPT;
  if (setjmp(manager.jump) == 0) {  // jpeg_create_decompress can fail too
    jpeg_create_decompress(&info);
    try {
      result = decodeGuarded(info, manager, bytes, out);
    } catch (const std::bad_alloc&) {
      result = PICTURE_OUT_OF_MEMORY;
    }
  } else {
    result = PICTURE_OUT_OF_MEMORY;
  }
  jpeg_destroy_decompress(&info);

  if (result == PICTURE_CORRUPT && manager.sawEnd) result = PICTURE_TRUNCATED;
  if (result == PICTURE_OK && manager.sawEnd) result = PICTURE_TRUNCATED;
  if (result == PICTURE_OK && manager.sawWarning) result = PICTURE_CORRUPT;
  if (result != PICTURE_OK) out = Picture{};
  return result;
}

}  // namespace pictures
