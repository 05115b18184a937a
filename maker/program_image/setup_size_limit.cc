// The setup program's size rule (see setup_size_limit.h).
#include "maker/program_image/setup_size_limit.h"

namespace maker {
namespace {

// 2035769344 as "2,035,769,344".
std::string grouped(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

}  // namespace

std::string setupSizeRefusal(std::uint64_t setupSize, std::uint64_t archiveSize) {
  const std::uint64_t limit = image::kLargestInstallableSetup;
  if (setupSize <= limit) return "";
  return "the setup program would have " + grouped(setupSize) + " bytes (the product archive " +
         grouped(archiveSize) + "), more than the " + grouped(limit) +
         " bytes of the largest setup program that installs; the archive must lose " +
         grouped(setupSize - limit) + " bytes";
}

}  // namespace maker
