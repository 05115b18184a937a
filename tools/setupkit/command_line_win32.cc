// setupkit's arguments on Windows: the wide command line, each argument
// turned into code page 936 by the port's conversion (see command_line.h).
#include <windows.h>
#include <shellapi.h>

#include "port/wide_text.h"
#include "tools/setupkit/command_line.h"

namespace setupkit {

bool commandLineArguments(int /*argc*/, char** /*argv*/, std::vector<std::string>* arguments,
                          int* bad) {
  *bad = 0;
  arguments->clear();
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return false;
  for (int i = 1; i < count; ++i) {
    std::string text;
    if (!port::codePage936FromWide(words[i], &text)) {
      *bad = i;
      break;
    }
    arguments->push_back(text);
  }
  LocalFree(words);
  return *bad == 0;
}

}  // namespace setupkit
