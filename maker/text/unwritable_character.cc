// Finding the character code page 936 cannot write (see unwritable_character.h).
#include "maker/text/unwritable_character.h"

#include <cstdint>
#include <cstdio>

#include "maker/text/code_page_936.h"
#include "maker/text/utf8.h"

namespace maker {
namespace {

std::string hexOf(std::uint32_t value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*X", digits, static_cast<unsigned>(value));
  return text;
}

}  // namespace

std::string unwritableCharacter(const std::string& utf8) {
  std::string ignored;
  for (std::size_t at = 0; at < utf8.size();) {
    const std::size_t start = at;
    std::uint32_t point = 0;
    if (!nextUtf8Point(utf8, &at, &point)) {
      return "byte 0x" + hexOf(static_cast<std::uint8_t>(utf8[start]), 2) + ", which is no UTF-8";
    }
    const std::string character = utf8.substr(start, at - start);
    if (!utf8ToCodePage936(character, &ignored)) {
      return "'" + character + "' (U+" + hexOf(point, 4) + ")";
    }
  }
  return "";
}

}  // namespace maker
