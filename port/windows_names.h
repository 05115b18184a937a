// How Windows reads a file name, for the names the setup writes: a
// component's trailing dots and spaces are dropped ("readme.txt." opens
// "readme.txt"), and letters match in either case, also the double-byte
// letters of code page 936 (full-width Latin, Greek, Cyrillic, the Roman
// numerals). Two names with the same key are one file to Windows.
//
// Texts are code page 936 bytes read by characters (a lead byte and the
// byte after it are one), so a trail byte is never a separator, dot or space.
#pragma once

#include <cstddef>
#include <string>

namespace port {

// True when the component (`length` bytes, no separator) ends with '.' or
// ' ', which Windows drops: "notes ", "a.txt.", "..." (the names "." and
// ".." aside, which are no names at all).
bool hasTrailingDotOrSpace(const char* component, std::size_t length);

// The key Windows finds a path by: each component (between '\' or '/'
// characters, which stay as they are) without its trailing dots and
// spaces, every letter in lower case. A trailing separator stays, so a
// directory "a/" and a file "a" keep apart only by it.
std::string windowsNameKey(const std::string& path);

}  // namespace port
