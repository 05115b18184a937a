// Checks a program file against the image checksum its PE header records
// (image_checksum.h): the setup program's check of its own file, which
// finds a download or a medium that damaged it. A signed program passes
// when the signing tool set the checksum over the file with its
// certificate table, as Authenticode signing tools do.
#pragma once

namespace image {

enum class ImageFileCheck {
  kMatches,      // the file's checksum is the recorded one
  kNotRecorded,  // the header records 0: nothing to compare
  kDiffers,      // the file's checksum is not the recorded one
  kUnreadable,   // the file cannot be opened or read whole, or has no PE header
};

// Reads the file at `path` through port::current() in pieces and compares.
// Allocates nothing (the pieces go through a buffer of its own, so one
// check runs at a time).
ImageFileCheck checkImageFile(const char* path);

}  // namespace image
