// The process's memory figures, for benchmarks: what it has committed of its
// own (heap, stacks: what a copy of the archive would add to) and its peak
// resident size (which includes the image pages the write reads).
#pragma once

#include <cstdint>

namespace bench {

struct ProcessMemory {
  std::uint64_t privateBytes;   // Windows: private commit; POSIX: anonymous resident
  std::uint64_t peakResident;   // Windows: peak working set; POSIX: VmHWM
};

ProcessMemory processMemory();

}  // namespace bench
