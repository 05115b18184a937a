// A code page 936 path text as a filesystem path (see text_path.h).
#include "maker/text/text_path.h"

#include "port/wide_text.h"

namespace maker {

std::filesystem::path pathOfText(const std::string& text) {
  port::WideText wide;
  if (!port::wideFromCodePage936(text, &wide)) return {};
  return std::filesystem::path(wide);
}

}  // namespace maker
