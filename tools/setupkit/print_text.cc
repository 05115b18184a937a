// printText: a formatted message handed to writeText (standard_output.h).
#include <cstdarg>
#include <string>

#include "tools/setupkit/standard_output.h"

namespace setupkit {

// Formats a message twice, first to measure it and then to fill a string of that size, so no fixed
// buffer limits its length; an empty or failed result writes nothing.
void printText(std::FILE* stream, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::va_list again;
  // The measuring pass uses up `arguments`, so the second pass needs a copy made beforehand.
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, arguments);
  va_end(arguments);
  if (length > 0) {
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(static_cast<std::size_t>(length));
    writeText(stream, text);
  }
  va_end(again);
}

}  // namespace setupkit
