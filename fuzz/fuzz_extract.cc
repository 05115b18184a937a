// Fuzz target: the extract operation, from an archive file into a scratch
// destination that is emptied after every run. Checks what must hold for any
// input: the result is 1 or 0, every port handle and stream buffer is
// released, nothing is created outside the destination, and a result of 1
// means that the reader, asked again over the same bytes in memory, finds
// every entry sound and delivers each file entry whole. Writes are capped
// per run (a full disk after 32 MiB) so that a small input declaring
// gigabytes stays quick.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "port/fault_port.h"
#include "tests/support/component_without_handler.h"
#include "unzip/archive.h"
#include "zip_component/extract_operation.h"

namespace {

constexpr std::uint32_t kWriteBudget = 2048;  // 16 KiB pieces

[[noreturn]] void fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_extract: %s %s\n", what, detail.c_str());
  __builtin_trap();
}

// After a result of 1: every entry below the count reads, and every file
// entry comes out of memory extraction whole with ARC_OK.
void checkEveryEntrySound(const std::uint8_t* data, std::size_t size) {
  unzip::ArchiveHandle* archive =
      unzip::archiveOpen(data, static_cast<std::uint32_t>(size), unzip::KIND_MEMORY);
  if (archive == nullptr) fail("result 1, yet the archive does not open", "");
  unzip::ArchiveEntry entry;
  unzip::archiveGetEntry(archive, -1, &entry);
  const std::int32_t count = entry.index;
  static char buffer[65536];
  for (std::int32_t i = 0; i < count; ++i) {
    const std::string which = "entry " + std::to_string(i);
    if (unzip::archiveGetEntry(archive, i, &entry) != unzip::ARC_OK) {
      fail("result 1, yet an entry does not read:", which);
    }
    if ((entry.attributes & port::kAttrDirectory) != 0) continue;
    std::uint64_t delivered = 0;
    std::uint32_t code;
    while ((code = unzip::archiveExtractEntry(archive, i, buffer, sizeof buffer,
                                              unzip::KIND_MEMORY)) == unzip::ARC_MORE_DATA) {
      delivered += sizeof buffer;
    }
    if (code != unzip::ARC_OK) fail("result 1, yet memory extraction fails:", which);
    if (delivered < entry.uncompressedSize || delivered >= entry.uncompressedSize + sizeof buffer) {
      fail("result 1, yet the entry is not delivered whole:", which);
    }
  }
  unzip::archiveClose(archive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::ScratchRoot scratch;
  std::FILE* file = std::fopen(scratch.archivePath().c_str(), "wb");
  if (file == nullptr) fail("cannot write", scratch.archivePath());
  const bool written = std::fwrite(data, 1, size, file) == size;
  if (std::fclose(file) != 0 || !written) fail("cannot write", scratch.archivePath());

  port::FaultPort fault(port::current());
  fault.failFrom(port::CallKind::kWrite, kWriteBudget + 1);
  std::int32_t result;
  {
    port::ScopedPortOverride use(fault);
    testing_support::ComponentWithoutHandler host;
    result = zip_component::extractArchive(host, testing_support::kSetupZipComponent,
                                   scratch.archivePath().c_str(), scratch.destination().c_str());
  }
  if (result != zip_component::kExtractDone && result != zip_component::kExtractFailed) {
    fail("unexpected result", std::to_string(result));
  }
  if (fault.openHandleCount() != 0) fail("port handle left open", "");
  if (fault.liveAllocations() != 0) fail("stream memory not released", "");
  if (result == zip_component::kExtractDone) checkEveryEntrySound(data, size);
  const std::string stray = scratch.strayPath();
  if (!stray.empty()) fail("created outside the destination:", stray);
  scratch.clear();
  return 0;
}
