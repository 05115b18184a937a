// UTF-8 to code page 936 away from Windows: through the compiled-in table
// (see code_page_936.h).
#include "maker/text/code_page_936.h"

namespace maker {

bool utf8ToCodePage936(const std::string& utf8, std::string* out) {
  return utf8ToCodePage936ByTable(utf8, out);
}

}  // namespace maker
