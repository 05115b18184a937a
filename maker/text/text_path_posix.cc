// A path text as a filesystem path: its bytes (see text_path.h).
#include "maker/text/text_path.h"

namespace maker {

std::filesystem::path pathOfText(const std::string& text) { return std::filesystem::path(text); }

}  // namespace maker
