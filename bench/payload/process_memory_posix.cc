// Memory figures from /proc/self/status (see process_memory.h).
#include <cstdio>
#include <cstring>

#include "bench/payload/process_memory.h"

namespace bench {

// A field stays 0 when the file cannot be opened or has no matching line, so 0 means unknown. The
// counts come in kB: `RssAnon: 1500 kB` gives 1,536,000 bytes.
ProcessMemory processMemory() {
  ProcessMemory memory{0, 0};
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return memory;
  char line[256];
  while (std::fgets(line, sizeof line, status) != nullptr) {
    unsigned long long kilobytes = 0;
    if (std::sscanf(line, "RssAnon: %llu kB", &kilobytes) == 1) memory.privateBytes = kilobytes * 1024;
    if (std::sscanf(line, "VmHWM: %llu kB", &kilobytes) == 1) memory.peakResident = kilobytes * 1024;
  }
  std::fclose(status);
  return memory;
}

}  // namespace bench
