// Converting names from UTF-8 to code page 936 (GBK), the form the product
// archive stores them in. code_page_936_posix.cc uses iconv,
// code_page_936_win32.cc the system's own conversion tables.
#pragma once

#include <string>

namespace payload {

// Converts `utf8` to code page 936 bytes in *out. False when `utf8` is not
// valid UTF-8 or holds a character that code page 936 cannot write.
bool utf8ToCodePage936(const std::string& utf8, std::string* out);

}  // namespace payload
