/*
 * Turns the command line and other texts from UTF-16 into code page 936 and back through the
 * port's conversions.
 */
#include "support/wide_command_line.h"

#include <windows.h>
#include <shellapi.h>

#include "port/wide_text.h"

namespace testing_support {

std::vector<std::string> argumentsInCodePage936() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  // Starts at 1 to skip the program's name; a failed split leaves `words` null and the list empty.
  for (int i = 1; words != nullptr && i < count; ++i) {
    std::string text;
    port::codePage936FromWide(words[i], &text);
    arguments.push_back(text);
  }
  // The array and its strings are one block, so one call frees both.
  LocalFree(words);
  return arguments;
}

std::string inCodePage936(std::wstring_view text) {
  std::string narrow;
  if (!port::codePage936FromWide(text, &narrow)) return "<no code page 936 form>";
  return narrow;
}

std::wstring wideOf(std::string_view text) {
  std::wstring wide;
  port::wideFromCodePage936(text, &wide);
  return wide;
}

}  // namespace testing_support
