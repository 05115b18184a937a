// The fit of a text into its place (see fit_text.h).
//
// Sections: characters; breaking into two lines; the ellipsis; the fit.
#include "text_fit/fit_text.h"

#include <algorithm>

namespace text_fit {
namespace {

// ---- Characters -------------------------------------------------------------------------

bool isLeadByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x81 && byte <= 0xFE;
}

// Where each character starts, and the text's end: the offsets a text may
// be cut at.
std::vector<std::size_t> characterStarts(std::string_view text) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size();) {
    starts.push_back(at);
    at += isLeadByte(text[at]) && at + 1 < text.size() ? 2u : 1u;
  }
  starts.push_back(text.size());
  return starts;
}

bool isWide(std::string_view text, std::size_t at) { return at < text.size() && isLeadByte(text[at]); }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// ---- Breaking into two lines ----------------------------------------------------------------

// The offsets where a line may end by custom: before or after a space, and
// on either side of a double-byte (Chinese) character, and after a hyphen or
// a slash.
std::vector<std::size_t> preferredBreaks(std::string_view text,
                                         const std::vector<std::size_t>& starts) {
  std::vector<std::size_t> breaks;
  for (std::size_t i = 1; i + 1 < starts.size(); ++i) {
    const std::size_t at = starts[i];
    const std::size_t before = starts[i - 1];
    const char previous = text[before];
    if (text[at] == ' ' || previous == ' ' || previous == '-' || previous == '/' ||
        isWide(text, at) || isWide(text, before)) {
      breaks.push_back(at);
    }
  }
  return breaks;
}

struct TwoLines {
  bool found = false;
  std::string first, second;
};

// The break among `breaks` whose two lines both fit, the wider of them as
// narrow as can be.
TwoLines bestBreak(std::string_view text, const std::vector<std::size_t>& breaks,
                   std::int32_t width, std::int32_t size, const TextMeasure& measure) {
  TwoLines best;
  std::int32_t bestWidest = 0;
  for (std::size_t at : breaks) {
    const std::string_view first = trimmed(text.substr(0, at));
    const std::string_view second = trimmed(text.substr(at));
    if (first.empty() || second.empty()) continue;
    const std::int32_t widest = std::max(measure.width(first, size), measure.width(second, size));
    if (widest > width || (best.found && widest >= bestWidest)) continue;
    best = {true, std::string(first), std::string(second)};
    bestWidest = widest;
  }
  return best;
}

TwoLines twoLines(std::string_view text, std::int32_t width, std::int32_t size,
                  const TextMeasure& measure) {
  const std::vector<std::size_t> starts = characterStarts(text);
  TwoLines lines = bestBreak(text, preferredBreaks(text, starts), width, size, measure);
  if (lines.found) return lines;
  // One long word: any character boundary.
  return bestBreak(text, {starts.begin() + 1, starts.end() - 1}, width, size, measure);
}

// ---- The ellipsis -----------------------------------------------------------------------------

// The longest start of `text`, cut between characters, that fits `width`
// with the ellipsis after it; "" when not even the ellipsis fits.
std::string withEllipsis(std::string_view text, std::int32_t width, std::int32_t size,
                         const TextMeasure& measure) {
  const std::vector<std::size_t> starts = characterStarts(text);
  for (std::size_t i = starts.size(); i-- > 0;) {
    std::string cut(trimmed(text.substr(0, starts[i])));
    cut += kEllipsis;
    if (measure.width(cut, size) <= width) return cut;
  }
  return "";
}

// The longest start of `text` that fits `width` and ends at a preferred
// break (else at any character), for a first line; its length in bytes.
std::size_t longestFirstLine(std::string_view text, std::int32_t width, std::int32_t size,
                             const TextMeasure& measure) {
  const std::vector<std::size_t> starts = characterStarts(text);
  std::vector<std::size_t> breaks = preferredBreaks(text, starts);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = breaks.size(); i-- > 0;) {
      const std::string_view first = trimmed(text.substr(0, breaks[i]));
      if (!first.empty() && measure.width(first, size) <= width) return breaks[i];
    }
    breaks.assign(starts.begin() + 1, starts.end() - 1);
  }
  return 0;
}

}  // namespace

std::int32_t smallestSize(std::int32_t size) {
  return std::min(size, std::max<std::int32_t>(8, (size * 3 + 3) / 4));
}

// ---- The fit ------------------------------------------------------------------------------------

FittedText fitText(std::string_view text, const FitBox& box, const TextMeasure& measure) {
  const std::int32_t full = box.size > 0 ? box.size : measure.defaultSize();
  const std::int32_t smallest = smallestSize(full);
  if (text.empty()) return {full, {""}, false, false};
  for (std::int32_t size = full; size >= smallest; --size) {
    if (measure.width(text, size) <= box.width) return {size, {std::string(text)}, size < full, false};
  }
  for (std::int32_t size = full; size >= smallest; --size) {
    if (2 * measure.lineHeight(size) > box.height) continue;
    TwoLines lines = twoLines(text, box.width, size, measure);
    if (lines.found) return {size, {lines.first, lines.second}, size < full, false};
  }
  FittedText cut{smallest, {}, smallest < full, true};
  if (2 * measure.lineHeight(smallest) <= box.height) {
    const std::size_t firstEnd = longestFirstLine(text, box.width, smallest, measure);
    if (firstEnd > 0) {
      cut.lines.emplace_back(trimmed(text.substr(0, firstEnd)));
      cut.lines.push_back(withEllipsis(trimmed(text.substr(firstEnd)), box.width, smallest, measure));
      return cut;
    }
  }
  cut.lines.push_back(withEllipsis(text, box.width, smallest, measure));
  return cut;
}

}  // namespace text_fit
