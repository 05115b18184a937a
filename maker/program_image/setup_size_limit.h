// The largest setup program that installs, and the rule setupkit build
// applies with it, so a maker learns of the limit before a user does.
#pragma once

#include <cstdint>
#include <string>

#include "image/setup_size_limit.h"

namespace maker {

// The largest setup program that installs, as the setup program's side
// measured it (image/setup_size_limit.h says how).
inline constexpr std::uint64_t kLargestSetupProgram = image::kLargestInstallableSetup;

// Empty when a setup program of `setupSize` bytes, carrying a product
// archive of `archiveSize`, installs; otherwise the refusal, giving both
// sizes against the limit.
std::string setupSizeRefusal(std::uint64_t setupSize, std::uint64_t archiveSize);

}  // namespace maker
