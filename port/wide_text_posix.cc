// Code page 936 and UTF-16 through iconv's GBK (see wide_text.h). iconv
// stops at the first byte sequence or character it cannot convert, so
// nothing is replaced.
#include <iconv.h>

#include <cstring>

#include "port/wide_text.h"

namespace port {
namespace {

// Converts `size` bytes at `from` (in `fromCode`) into *out (in `toCode`);
// false when iconv refuses any of it.
bool convert(const char* toCode, const char* fromCode, const char* from, std::size_t size,
             std::string* out) {
  out->clear();
  if (size == 0) return true;
  iconv_t converter = iconv_open(toCode, fromCode);
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  std::string input(from, size);
  out->assign(size * 2 + 4, '\0');  // UTF-16 takes at most two bytes a byte; GBK two a unit
  char* in = input.data();
  std::size_t inLeft = input.size();
  char* to = out->data();
  std::size_t toLeft = out->size();
  const bool ok = iconv(converter, &in, &inLeft, &to, &toLeft) != static_cast<std::size_t>(-1) &&
                  inLeft == 0;
  iconv_close(converter);
  out->resize(ok ? out->size() - toLeft : 0);
  return ok;
}

}  // namespace

bool wideFromCodePage936(std::string_view text, WideText* wide) {
  wide->clear();
  std::string units;
  if (!convert("UTF-16LE", "GBK", text.data(), text.size(), &units)) return false;
  wide->resize(units.size() / 2);
  std::memcpy(wide->data(), units.data(), units.size());
  return true;
}

bool codePage936FromWide(WideView wide, std::string* text) {
  return convert("GBK", "UTF-16LE", reinterpret_cast<const char*>(wide.data()),
                 wide.size() * sizeof(WideChar), text);
}

}  // namespace port
