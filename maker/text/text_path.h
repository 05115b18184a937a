// A path the program holds as text, as a std::filesystem path: the text is
// the port's (code page 936 on Windows, turned into the system's UTF-16 by
// port/wide_text.h; the bytes as they are elsewhere), so both ways of
// reaching a file name the same one.
#pragma once

#include <filesystem>
#include <string>

namespace maker {

// The filesystem path of `text`; empty for a text that is no code page 936
// text on Windows.
std::filesystem::path pathOfText(const std::string& text);

// A filesystem path in UTF-8, as messages show it.
inline std::string utf8Of(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace maker
