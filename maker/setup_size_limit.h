// The largest setup program that installs, and the rule setupkit build
// applies with it, so a maker learns of the limit before a user does.
#pragma once

#include <cstdint>
#include <string>

namespace maker {

// The 32-bit setup process maps its whole image into its 2 GiB of address
// space beside its own code, the system's DLLs and its heap, then reads the
// file for the checksum pass and writes the carried archive out in one
// request from the mapping. Measured under Wine: a setup program of
// 2,037,000,000 bytes installs, one of 2,044,000,000 ends at the install
// click. Until the largest size is found exactly, the largest measured to
// install is the limit.
inline constexpr std::uint64_t kLargestSetupProgram = 2'037'000'000;

// Empty when a setup program of `setupSize` bytes, carrying a product
// archive of `archiveSize`, installs; otherwise the refusal, giving both
// sizes against the limit.
std::string setupSizeRefusal(std::uint64_t setupSize, std::uint64_t archiveSize);

}  // namespace maker
