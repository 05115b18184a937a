// The character of a UTF-8 text that code page 936 (GBK) cannot write,
// named for a message, so that a maker sees which one to replace.
#pragma once

#include <string>

namespace maker {

// "'X' (U+XXXX)" for the first character of `utf8` that utf8ToCodePage936
// refuses, or "byte 0xNN, which is no UTF-8" where a character is
// malformed; empty when the whole text converts.
std::string unwritableCharacter(const std::string& utf8);

}  // namespace maker
