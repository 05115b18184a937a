// The rule setupkit build applies with the largest setup program that
// installs (image::kLargestInstallableSetup, image/setup_size_limit.h says
// how it was measured), so a maker learns of the limit before a user does.
#pragma once

#include <cstdint>
#include <string>

#include "image/setup_size_limit.h"

namespace maker {

// Empty when a setup program of `setupSize` bytes, carrying a product
// archive of `archiveSize`, installs; otherwise the refusal, giving both
// sizes against the limit.
std::string setupSizeRefusal(std::uint64_t setupSize, std::uint64_t archiveSize);

}  // namespace maker
