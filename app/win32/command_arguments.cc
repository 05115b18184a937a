#include "app/win32/command_arguments.h"

#include <windows.h>

#include <string_view>

#include "app/unattended/switches.h"
#include "port/wide_text.h"

namespace app {

std::optional<std::string> commandArguments(bool* silentAsked) {
  const std::wstring_view arguments = unattended::argumentsOf(std::wstring_view(GetCommandLineW()));
  *silentAsked = false;
  std::size_t start = 0;
  while (start < arguments.size()) {
    std::size_t end = arguments.find_first_of(L" \t", start);
    if (end == std::wstring_view::npos) end = arguments.size();
    const std::wstring_view word = arguments.substr(start, end - start);
    if (word == L"/S" || word == L"/s") *silentAsked = true;
    start = end + 1;
  }
  std::string text;
  if (!port::codePage936FromWide(arguments, &text)) return std::nullopt;
  return text;
}

}  // namespace app
