// Code page 936 and UTF-16 through the system's own tables (see wide_text.h):
// MB_ERR_INVALID_CHARS refuses what is no character; WC_NO_BEST_FIT_CHARS
// and the used-default flag refuse what code page 936 cannot hold.
#include <windows.h>

#include <climits>

#include "port/characters.h"
#include "port/wide_text.h"

namespace port {
namespace {

constexpr UINT kCodePage = 936;

// A lead byte at the very end is refused here as well: what
// MB_ERR_INVALID_CHARS does with a lead byte that the text cuts off is not
// documented for double-byte code pages.
bool endsInLoneLeadByte(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (isCodePage936LeadByte(static_cast<std::uint8_t>(text[at])) && at + 1 == text.size()) {
      return true;
    }
    at += codePage936CharacterLength(text.data(), at, text.size());
  }
  return false;
}

}  // namespace

bool wideFromCodePage936(std::string_view text, WideText* wide) {
  wide->clear();
  if (text.empty()) return true;
  if (text.size() > INT_MAX || endsInLoneLeadByte(text)) return false;
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, text.data(), size,
                                         /*lpWideCharStr=*/nullptr, /*cchWideChar=*/0);
  if (length <= 0) return false;
  wide->resize(static_cast<std::size_t>(length));
  if (MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, text.data(), size, wide->data(),
                          length) != length) {
    wide->clear();
    return false;
  }
  return true;
}

bool codePage936FromWide(WideView wide, std::string* text) {
  text->clear();
  if (wide.empty()) return true;
  if (wide.size() > INT_MAX) return false;
  const int size = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                         /*lpMultiByteStr=*/nullptr, /*cbMultiByte=*/0,
                                         /*lpDefaultChar=*/nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return false;
  text->resize(static_cast<std::size_t>(length));
  if (WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), size, text->data(), length,
                          /*lpDefaultChar=*/nullptr, &usedDefault) != length ||
      usedDefault) {
    text->clear();
    return false;
  }
  return true;
}

}  // namespace port
