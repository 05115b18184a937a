// Fuzz target: the product archive checker (setupkit check) over any bytes.
// Every report line must name a property: an empty line means a check
// produced no message.
#include <cstdint>
#include <cstdio>

#include "maker/archive/archive_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const auto& line : maker::checkProductArchive(data, size)) {
    if (line.empty()) {
      std::fprintf(stderr, "fuzz_check: empty report line\n");
      __builtin_trap();
    }
  }
  return 0;
}
