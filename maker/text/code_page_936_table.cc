// UTF-8 to code page 936 through the compiled-in table (see code_page_936.h):
// strict UTF-8 (utf8.h), ASCII as itself, every other character looked up;
// one without a code refuses the whole name, so a name is never silently
// changed. The same table read by code gives a name's characters back.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>

#include "maker/text/code_page_936.h"
#include "maker/text/code_page_936_entries.h"
#include "maker/text/utf8.h"

namespace maker {
namespace {

// Code point by code (every point in the table lies in the Basic
// Multilingual Plane); 0 for a code without a character.
const std::array<std::uint16_t, 0x10000>& pointsByCode() {
  static const std::unique_ptr<std::array<std::uint16_t, 0x10000>> points = [] {
    auto table = std::make_unique<std::array<std::uint16_t, 0x10000>>();
    table->fill(0);
    for (const cp936::Entry& entry : cp936::kEntries) {
      (*table)[entry.code] = static_cast<std::uint16_t>(entry.point);
    }
    return table;
  }();
  return *points;
}

}  // namespace

bool nextCodePage936Character(std::string_view text, std::size_t* at, std::uint32_t* point) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(*at);
  if (lead < 0x80) {
    *point = lead;
    *at += 1;
    return true;
  }
  const std::array<std::uint16_t, 0x10000>& points = pointsByCode();
  if (points[lead] != 0) {  // the single-byte codes 0x80 and 0xFF
    *point = points[lead];
    *at += 1;
    return true;
  }
  if (text.size() - *at < 2) return false;
  const std::uint16_t found = points[static_cast<std::size_t>(lead << 8 | byte(*at + 1))];
  if (found == 0) return false;
  *point = found;
  *at += 2;
  return true;
}

bool utf8ToCodePage936ByTable(const std::string& utf8, std::string* out) {
  out->clear();
  std::size_t at = 0;
  while (at < utf8.size()) {
    std::uint32_t point = 0;
    if (!nextUtf8Point(utf8, &at, &point)) return false;
    if (point < 0x80) {
      out->push_back(static_cast<char>(point));
      continue;
    }
    const auto* end = std::end(cp936::kEntries);
    const auto* found = std::lower_bound(
        std::begin(cp936::kEntries), end, point,
        [](const cp936::Entry& entry, std::uint32_t wanted) { return entry.point < wanted; });
    if (found == end || found->point != point) return false;
    if (found->code > 0xFF) out->push_back(static_cast<char>(found->code >> 8));
    out->push_back(static_cast<char>(found->code & 0xFF));
  }
  return true;
}

}  // namespace maker
