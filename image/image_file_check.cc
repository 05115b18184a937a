// Checks a program file against its recorded checksum (see image_file_check.h).
#include "image/image_file_check.h"

#include <cstdint>
#include <string>

#include "image/image_checksum.h"
#include "image/pe_image.h"
#include "port/port.h"

namespace image {
namespace {

// The pieces are read into a buffer of the image itself, not the heap: a
// setup program near the largest one that installs leaves its process
// about a megabyte of address space, too little to count on for a buffer.
inline constexpr std::uint32_t kPieceSize = 64 * 1024;
alignas(16) std::uint8_t pieceBuffer[kPieceSize];

class OpenFile {
 public:
  explicit OpenFile(const char* path) : handle_(port::current().openForRead(path)) {}
  ~OpenFile() {
    if (handle_ != port::kInvalidHandle) port::current().close(handle_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  port::FileHandle handle() const { return handle_; }

 private:
  port::FileHandle handle_;
};

// Fills `buffer` from the file as far as it goes; false on a read failure.
bool readPiece(port::FileHandle file, std::uint8_t* buffer, std::uint32_t size,
               std::uint32_t* got) {
  *got = 0;
  while (*got < size) {
    std::uint32_t read = 0;
    if (!port::current().read(file, buffer + *got, size - *got, &read)) return false;
    if (read == 0) break;
    *got += read;
  }
  return true;
}

}  // namespace

ImageFileCheck checkImageFile(const char* path) {
  OpenFile file(path);
  if (file.handle() == port::kInvalidHandle) return ImageFileCheck::kUnreadable;
  std::uint8_t* const buffer = pieceBuffer;  // one check at a time
  std::uint32_t got = 0;
  if (!readPiece(file.handle(), buffer, kPieceSize, &got)) return ImageFileCheck::kUnreadable;
  PeHeaders headers;
  std::string reason;
  if (!readPeHeaders({buffer, got}, &headers, &reason)) return ImageFileCheck::kUnreadable;
  if (headers.checkSum == 0) return ImageFileCheck::kNotRecorded;
  ImageChecksum checksum(headers.checkSumOffset());
  while (got > 0) {
    checksum.add({buffer, got});
    if (got < kPieceSize) break;
    if (!readPiece(file.handle(), buffer, kPieceSize, &got)) return ImageFileCheck::kUnreadable;
  }
  return checksum.finish() == headers.checkSum ? ImageFileCheck::kMatches : ImageFileCheck::kDiffers;
}

}  // namespace image
