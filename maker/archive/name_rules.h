// The rules an entry name of the product archive keeps: code page 936 bytes,
// '/' as the only separator, nothing that could leave the install directory
// or that Windows cannot name. Shared by the checker and pack.
#pragma once

#include <cstddef>
#include <string>

#include "port/port.h"

namespace maker {

// The longest name: the fallback install directory
// "C:\Program Files (x86)\Brisolan\" (32 bytes) and the name must stay below
// MAX_PATH with its terminator.
inline constexpr std::size_t kFallbackDirectoryLength = 32;
inline constexpr std::size_t kMaxNameLength = port::kMaxPath - 1 - kFallbackDirectoryLength;  // 227

// What is wrong with `name` (a directory's ends in '/'), or nullptr when it
// keeps every rule: not empty and at most kMaxNameLength bytes; well-formed
// code page 936; no backslash byte (0x5C), not even as the second byte of a
// double-byte character, since the extraction splits paths by bytes; no
// control character, colon, or character Windows refuses in names
// (< > " | ? *); no leading '/'; no empty, "." or ".." component, and none
// that Windows opens as a device (port::isDeviceName); a first component
// that is the setup's undo folder (port/undo_folder.h) in any letter case.
const char* nameProblem(const std::string& name);

// The name with ASCII letters in lower case, double-byte characters as they
// are: two names that Windows takes for the same file give the same key.
std::string caseFoldedName(const std::string& name);

// A code page 936 name as messages show it, in the maker's own encoding
// (message_encoding.h): each character in UTF-8, or as its code page 936
// bytes where the locale is GBK; control characters, the backslash and
// bytes that are no character as \xNN. The one way a name reaches a message.
std::string printableName(const std::string& name);

}  // namespace maker
