// The rules an entry name of the product archive keeps: code page 936 bytes,
// '/' as the only separator, nothing that could leave the install directory
// or that Windows cannot name. Kept by the checker, by pack's tree scan and
// by the archive builder; a product file's name limit comes from here too.
#pragma once

#include <cstddef>
#include <string>

#include "maker/text/flow_texts_and_defaults.h"
#include "port/port.h"

namespace maker {

// The longest entry name an install folder of `folderLength` bytes leaves
// room for: the folder, its '\', the name and the terminator within MAX_PATH.
constexpr std::size_t longestNameUnder(std::size_t folderLength) {
  return port::kMaxPath - 1 - (folderLength + 1);
}

// The longest name under the setup's default install folders: the fallback
// one, "C:\Program Files (x86)\Brisolan", is the longer.
inline constexpr std::size_t kMaxNameLength =
    longestNameUnder(sizeof flow_texts_and_defaults::fallbackDirectory - 1);
static_assert(sizeof flow_texts_and_defaults::fallbackDirectory >=
              sizeof flow_texts_and_defaults::preferredDirectory);

// What is wrong with `name` (a directory's ends in '/'), or nullptr when it
// keeps every rule: not empty and at most kMaxNameLength bytes; well-formed
// code page 936; no backslash byte (0x5C), not even as the second byte of a
// double-byte character, which a tool reading the name by bytes would take
// for a separator; no control character, colon, or other character Windows
// refuses in names (port::isRefusedInNames); no leading '/'; no empty, "."
// or ".." component, and none that Windows opens as a device
// (port::isDeviceName); none that ends with a dot or a space, which Windows
// drops (port/windows_names.h); a first component that is neither the
// setup's undo folder nor its archive file Setup.zip (port/undo_folder.h) in
// any letter case.
const char* nameProblem(const std::string& name);

// The key Windows finds the name by (port::windowsNameKey):
// letters in lower case, the double-byte letters of code page 936 too, and
// no component's trailing dots and spaces; two names that Windows takes for
// the same file give the same key.
std::string caseFoldedName(const std::string& name);

// A code page 936 name as messages show it, in the maker's own encoding
// (message_encoding.h): each character in UTF-8, or as its code page 936
// bytes where the locale is GBK; control characters, the backslash and
// bytes that are no character as \xNN. The one way a name reaches a message.
std::string printableName(const std::string& name);

}  // namespace maker
