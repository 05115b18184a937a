// UTF-8 to code page 936 through iconv (see code_page_936.h).
#include <iconv.h>

#include "payload/code_page_936.h"

namespace payload {

bool utf8ToCodePage936(const std::string& utf8, std::string* out) {
  iconv_t converter = iconv_open("GBK", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  std::string input = utf8;
  // GBK needs at most two bytes per character and UTF-8 at least one, so doubling always leaves
  // room.
  out->assign(utf8.size() * 2 + 4, '\0');
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* to = out->data();
  std::size_t toLeft = out->size();
  const bool ok = iconv(converter, &in, &inLeft, &to, &toLeft) != static_cast<std::size_t>(-1) &&
                  inLeft == 0;
  iconv_close(converter);
  // iconv lowers toLeft as it writes, so this keeps only the written bytes, including partial
  // output on failure.
  out->resize(out->size() - toLeft);
  return ok;
}

}  // namespace payload
