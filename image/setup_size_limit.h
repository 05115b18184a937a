// The largest setup program that installs: the figure `setupkit build`
// refuses above (maker/program_image/setup_size_limit.h takes it from here).
#pragma once

#include <cstdint>

namespace image {

// The setup program's file, stub and product together, in bytes. The 32-bit
// setup process maps its whole image (the product's archive is part of it)
// into its 2 GiB of address space beside the system's and the platform's
// libraries, heaps and stacks; at the install click it reads its own file
// for the checksum pass (through a buffer of the image, no heap), writes the
// archive out in one request from the mapping and unpacks it with about
// 330 KiB of heap and a thread with a 256 KiB stack. Measured under Wine 8
// on this project's machines (docs/performance.md, "The largest setup
// program that installs"): 2,035,769,344 bytes install every time; from
// about 2,060,000,000 bytes the program starts only now and then, and from
// about 2,065,000,000 the loader refuses it ("not enough memory"). Windows
// places its own libraries differently and was not measured.
inline constexpr std::uint64_t kLargestInstallableSetup = 2'035'769'344;

}  // namespace image
