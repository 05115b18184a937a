// The setup program's install steps, as the install handler runs them,
// without its window: the install transaction begun, the carried archive
// (this program's own constants segment) written to DIR + "\Setup.zip" with
// the write-to-file command, extractArchive of that file into DIR + "\" for
// a ZIP component with no progress handler bound, inflating on every
// processor as the setup program does, the transaction committed;
// then all of it again over what the first round installed (a reinstall,
// where every file is moved aside and its copy deleted). Prints each step's
// time (the second round's prefixed "again-") and the process's memory
// before and after the first round's steps, then deletes nothing (the
// caller clears DIR).
//
//   extract_install_steps_bench DIR
#include <chrono>
#include <cstdio>
#include <string>

#include "bench/payload/process_memory.h"
#include "segment/constants_segment.h"
#ifdef _WIN32
#include "segment/image_constants.h"
#endif
#include "platform/install_transaction.h"
#include "platform/write_file.h"
#include "tests/support/component_without_handler.h"
#include "zip_component/extract_operation.h"

namespace {


double megabytes(std::uint64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

void printMemory(const char* when) {
  const bench::ProcessMemory memory = bench::processMemory();
  std::printf("memory %s: private %.1f MiB, peak resident %.1f MiB\n", when,
              megabytes(memory.privateBytes), megabytes(memory.peakResident));
}

template <typename Step>
double timed(Step step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: extract_install_steps_bench DIR\n");
    return 2;
  }
#ifdef _WIN32
  // Carried in this program's image, as in the setup program.
  if (!segment::loadImageConstants()) {
    std::fprintf(stderr, "this program carries no product: build it with setupkit build\n");
    return 1;
  }
#endif
  const segment::SetupConstants& constants = segment::setupConstants();
  const std::string directory = argv[1];
  const std::string archiveFile = directory + constants.archiveFileSuffix;
  const std::string destination = directory + constants.separator;
  printMemory("at start");

  bool written = false;
  std::int32_t result = 0;
  bool committed = false;
  for (const char* round : {"", "again-"}) {
    const bool first = round[0] == '\0';
    platform::InstallTransaction transaction;
    segment::ByteBlockView archive{};
    segment::readByteBlock(constants.payloadArchive, &archive);
    bool begun = false;
    const double beginSeconds = timed([&] {
      begun = transaction.begin(destination, archiveFile, archive).failure ==
              platform::BeginFailure::kNone;
    });
    const double writeSeconds = timed(
        [&] { written = platform::writeToFile(archiveFile.c_str(), {constants.payloadArchive}); });
    if (first) printMemory("after the write");
    testing_support::ComponentWithoutHandler component;
    const double unpackSeconds = timed([&] {
      result = zip_component::extractArchive(component, testing_support::kSetupZipComponent,
                                             archiveFile.c_str(), destination.c_str(), nullptr,
                                             zip_component::extractThreadsPerProcessor());
    });
    if (first) printMemory("after the unpack");
    const double commitSeconds = timed([&] { committed = transaction.commit(); });
    std::printf("%sbegin %.3f s (%s)\n%swrite %.3f s (%s)\n%sunpack %.3f s (result %d)\n"
                "%scommit %.3f s (%s)\n",
                round, beginSeconds, begun ? "begun" : "FAILED", round, writeSeconds,
                written ? "written" : "FAILED", round, unpackSeconds, static_cast<int>(result),
                round, commitSeconds, committed ? "committed" : "FAILED");
    if (!begun || !written || result != zip_component::kExtractDone || !committed) return 1;
  }
  return 0;
}
