// UTF-8, strictly: the one decoder and encoder of the maker's side. A
// character is refused when it is malformed, cut off, overlong, a
// surrogate or past U+10FFFF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace maker {

// The code point of the character at *at in `text` (at < text.size()),
// moving *at past it. False, with *at unmoved, for a character refused.
bool nextUtf8Point(std::string_view text, std::size_t* at, std::uint32_t* point);

// Appends the UTF-8 form of `point` (at most U+10FFFF, no surrogate).
void appendUtf8(std::uint32_t point, std::string* out);

}  // namespace maker
