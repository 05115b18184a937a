// The build's estimate of the window font (see estimated_measure.h).
#include "text_fit/estimated_measure.h"

namespace text_fit {
namespace {

inline constexpr std::int32_t kUnitsPerEm = 2048;

// Advance widths of the printable ASCII characters, 0x20 to 0x7E, in
// 1/2048 em, as DejaVu Sans has them.
constexpr std::int32_t kAsciiWidths[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716,
};

}  // namespace

std::int32_t EstimatedMeasure::width(std::string_view text, std::int32_t size) const {
  std::int64_t units = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x81 && byte <= 0xFE && at + 1 < text.size()) {
      units += kUnitsPerEm;  // a double-byte character: one em
      ++at;
    } else if (byte >= 0x20 && byte <= 0x7E) {
      units += kAsciiWidths[byte - 0x20];
    } else {
      units += kUnitsPerEm;  // anything else: as wide as can be
    }
  }
  return static_cast<std::int32_t>((units * size + kUnitsPerEm - 1) / kUnitsPerEm);
}

std::int32_t EstimatedMeasure::lineHeight(std::int32_t size) const { return (size * 5 + 3) / 4; }

}  // namespace text_fit
