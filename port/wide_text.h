// The program's texts (code page 936 bytes) and the system's wide texts
// (UTF-16), both ways. These two are the only conversions between them in
// the port: every Win32 call that takes or gives text goes through them, so
// a text reads the same whatever the system's own code page is.
//
// Nothing is guessed: bytes that are no code page 936 character (a lead
// byte with no trail byte) and characters that code page 936 cannot hold
// (Hangul, a lone surrogate) are refused, never replaced by '?' or by a
// look-alike ("best fit") character, since either would name another file.
//
// On Windows this is MultiByteToWideChar / WideCharToMultiByte with code
// page 936 itself; elsewhere iconv's GBK (the tests compare the two).
#pragma once

#include <string>
#include <string_view>

namespace port {

#ifdef _WIN32
using WideChar = wchar_t;  // UTF-16 code units, as the W functions take them
#else
using WideChar = char16_t;
#endif
using WideText = std::basic_string<WideChar>;
using WideView = std::basic_string_view<WideChar>;

// The UTF-16 of a code page 936 text into *wide. False, with *wide empty,
// when a byte sequence is no code page 936 character.
bool wideFromCodePage936(std::string_view text, WideText* wide);

// The code page 936 bytes of a UTF-16 text into *text. False, with *text
// empty, when a character has no code page 936 form.
bool codePage936FromWide(WideView wide, std::string* text);

}  // namespace port
