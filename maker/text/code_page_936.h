// Converting names from UTF-8 to code page 936 (GBK), the form the product
// archive stores them in. code_page_936_win32.cc uses the system's own
// conversion tables; elsewhere code_page_936_table.cc converts through a table
// compiled into the program, so that a static setupkit loads no conversion
// module of the C library at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace maker {

// Converts `utf8` to code page 936 bytes in *out. False when `utf8` is not
// valid UTF-8 or holds a character that code page 936 cannot write.
bool utf8ToCodePage936(const std::string& utf8, std::string* out);

// The same through the compiled-in table, on every system (Windows tests
// compare it with the system's tables).
bool utf8ToCodePage936ByTable(const std::string& utf8, std::string* out);

// The character (its Unicode code point) of the code page 936 bytes at
// *at in `text`, moving *at past them, through the same table read the
// other way. False, with *at unmoved, when the bytes there are no character
// (a lead byte without its trail, a code with no character).
bool nextCodePage936Character(std::string_view text, std::size_t* at, std::uint32_t* point);

}  // namespace maker
