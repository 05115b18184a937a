// The largest setup program that installs, and the rule setupkit build
// applies with it, so a maker learns of the limit before a user does.
#pragma once

#include <cstdint>
#include <string>

namespace maker {

// The 32-bit setup process maps its whole image into its 2 GiB of address
// space beside the system's and the platform's libraries, heaps and stacks,
// then reads its file for the checksum pass and writes the carried archive
// out in one request from the mapping. The setup program's side measured
// under Wine 8 that 2,035,769,344 bytes install every time, and that from
// about 2,060,000,000 the program starts only now and then; that measured
// figure is the limit (to be taken from the setup program's own constant
// once it is published beside the image code).
inline constexpr std::uint64_t kLargestSetupProgram = 2'035'769'344;

// Empty when a setup program of `setupSize` bytes, carrying a product
// archive of `archiveSize`, installs; otherwise the refusal, giving both
// sizes against the limit.
std::string setupSizeRefusal(std::uint64_t setupSize, std::uint64_t archiveSize);

}  // namespace maker
