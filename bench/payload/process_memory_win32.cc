// Memory figures from GetProcessMemoryInfo (see process_memory.h).
#include <windows.h>
#include <psapi.h>

#include "bench/payload/process_memory.h"

namespace bench {

ProcessMemory processMemory() {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(),
                            reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return ProcessMemory{0, 0};
  }
  // Wine leaves PrivateUsage 0; PagefileUsage is the same commit figure.
  const SIZE_T privateBytes =
      counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage;
  return ProcessMemory{privateBytes, counters.PeakWorkingSetSize};
}

}  // namespace bench
