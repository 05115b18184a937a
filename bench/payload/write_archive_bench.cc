// Writes the archive this program carries (its constants segment's
// payloadArchive) to a file with the write-to-file command, as the install
// handler does, and prints the time of each run and the process's memory
// before and after: the write reads the archive where the image holds it, so
// the private memory must not grow by the archive's size.
//
// usage: payload_write_bench OUTPUT [RUNS]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bench/payload/process_memory.h"
#include "segment/constants_segment.h"
#ifdef _WIN32
#include "segment/image_constants.h"
#endif
#include "platform/write_file.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: payload_write_bench OUTPUT [RUNS]\n");
    return 64;
  }
  const int runs = argc == 3 ? std::atoi(argv[2]) : 5;
#ifdef _WIN32
  // Carried in this program's image, as in the setup program.
  if (!segment::loadImageConstants()) {
    std::fprintf(stderr, "this program carries no product: build it with setupkit build\n");
    return 1;
  }
#endif
  const segment::SetupConstants& constants = segment::setupConstants();
  const double megabytes = static_cast<double>(constants.archive.count) / 1e6;
  const bench::ProcessMemory before = bench::processMemory();
  std::printf("archive: %.1f MB carried in the image\n", megabytes);
  double best = 1e9;
  for (int run = 1; run <= runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const bool written = platform::writeToFile(argv[1], {constants.payloadArchive});
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!written) {
      std::fprintf(stderr, "payload_write_bench: the write to %s failed\n", argv[1]);
      return 1;
    }
    best = seconds < best ? seconds : best;
    std::printf("write %d: %.3f s, %.0f MB/s\n", run, seconds, megabytes / seconds);
  }
  const bench::ProcessMemory after = bench::processMemory();
  std::printf("best write: %.3f s\n", best);
  std::printf("private memory: %.1f MB before, %.1f MB after (+%.1f MB); peak resident %.1f MB\n",
              static_cast<double>(before.privateBytes) / 1e6,
              static_cast<double>(after.privateBytes) / 1e6,
              (static_cast<double>(after.privateBytes) - static_cast<double>(before.privateBytes)) / 1e6,
              static_cast<double>(after.peakResident) / 1e6);
  return 0;
}
