// Fuzz target: the ZIP reader over a memory source. Opens the input as an
// archive, reads the global record and every entry, extracts each entry into
// memory in small pieces and onto a file handle, and checks what must hold
// for any input: the end of the entries shows at index = count, a piece-wise
// extraction never delivers more than the entry's size, both extractions
// agree on the outcome and the bytes, and every port handle and stream
// buffer is released when the archive is closed. The same bytes opened as a
// handle source (a file in memory) must give the same entry records. Each
// deflated entry read through the entry stream, which inflates ahead, must
// give call by call the result and the bytes of inflating straight into the
// same pieces.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "port/fault_port.h"
#include "tests/support/straight_inflate.h"
#include "unzip/archive.h"
#include "unzip/directory_cursor.h"
#include "unzip/entry_stream.h"
#include "unzip/local_header.h"

namespace {

using unzip::ArchiveEntry;
using unzip::ArchiveHandle;

constexpr std::uint32_t kMemoryBudget = 64 * 1024;   // bytes per entry, piece by piece
constexpr std::uint32_t kWriteBudget = 64;           // 16 KiB writes per entry to the handle
constexpr std::int32_t kEntryBudget = 1024;          // entries checked per input (of 65,535)

[[noreturn]] void fail(const char* what, std::int32_t index, std::uint32_t code) {
  std::fprintf(stderr, "fuzz_reader: %s (entry %d, code 0x%X)\n", what, index, code);
  __builtin_trap();
}

// A file in memory that receives the extractions onto a handle.
int outputFile() {
  static const int fd = memfd_create("fuzz_reader_out", 0);
  return fd;
}

std::string readBack(int fd) {
  std::string bytes;
  char buffer[65536];
  ssize_t got;
  lseek(fd, 0, SEEK_SET);
  while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(got));
  return bytes;
}

// Extracts entry `index` piece by piece. *complete is false when the budget
// ran out first; *bytes gets what the calls placed.
std::uint32_t extractInPieces(ArchiveHandle* archive, std::int32_t index, std::uint32_t piece,
                              std::uint32_t declaredSize, std::string* bytes, bool* complete) {
  std::string buffer(piece, '\0');
  std::uint32_t code;
  *complete = true;
  while ((code = unzip::archiveExtractEntry(archive, index, buffer.data(), piece,
                                            unzip::KIND_MEMORY)) == unzip::ARC_MORE_DATA) {
    const std::uint32_t remaining = declaredSize - static_cast<std::uint32_t>(bytes->size());
    if (remaining == 0) fail("piece delivered past the entry's size", index, code);
    bytes->append(buffer.data(), remaining < piece ? remaining : piece);
    if (bytes->size() >= kMemoryBudget) {
      *complete = false;
      break;
    }
  }
  return code;
}

void checkEntry(ArchiveHandle* archive, std::int32_t index, std::uint32_t piece,
                port::FaultPort& fault) {
  ArchiveEntry entry;
  const std::uint32_t got = unzip::archiveGetEntry(archive, index, &entry);
  if (got == unzip::ARC_OK && std::memchr(entry.name, 0, sizeof entry.name) == nullptr) {
    fail("entry name not terminated", index, got);
  }

  std::string pieces;
  bool complete = false;
  const std::uint32_t inMemory =
      extractInPieces(archive, index, piece, got == unzip::ARC_OK ? entry.uncompressedSize : ~0u,
                      &pieces, &complete);

  const int fd = outputFile();
  if (fd < 0 || ftruncate(fd, 0) != 0) return;
  lseek(fd, 0, SEEK_SET);
  port::FileHandle target = fd;
  const std::uint32_t writesBefore = fault.calls(port::CallKind::kWrite);
  fault.failFrom(port::CallKind::kWrite, writesBefore + kWriteBudget + 1);
  const std::uint32_t onHandle =
      unzip::archiveExtractEntry(archive, index, &target, 0, unzip::KIND_HANDLE);
  fault.clearFaults();
  const bool handleWithinBudget = fault.calls(port::CallKind::kWrite) - writesBefore <= kWriteBudget;

  if (got != unzip::ARC_OK) return;
  if ((entry.attributes & port::kAttrDirectory) != 0) {
    // A directory entry writes nothing to a handle, whatever its data.
    if (onHandle != unzip::ARC_OK) fail("directory entry onto a handle", index, onHandle);
    return;
  }
  if (!complete || !handleWithinBudget) return;
  const bool memoryOk = inMemory == unzip::ARC_OK;
  const bool handleOk = onHandle == unzip::ARC_OK;
  if (memoryOk != handleOk) {
    fail("memory and handle extraction disagree", index, (inMemory << 4) | onHandle);
  }
  if (memoryOk) {
    if (pieces.size() != entry.uncompressedSize) fail("entry shorter than declared", index, 0);
    if (readBack(fd) != pieces) fail("memory and handle extraction gave different bytes", index, 0);
  }
}

bool sameRecord(const ArchiveEntry& a, const ArchiveEntry& b) {
  return a.index == b.index && std::strcmp(a.name, b.name) == 0 && a.attributes == b.attributes &&
         a.accessTime == b.accessTime && a.creationTime == b.creationTime &&
         a.modificationTime == b.modificationTime && a.compressedSize == b.compressedSize &&
         a.uncompressedSize == b.uncompressedSize;
}

// The input as a handle source must open when the memory source does and
// give the same result and record for every entry.
void compareWithHandleSource(const std::uint8_t* data, std::size_t size, ArchiveHandle* memory,
                             std::int32_t count) {
  static const int fd = memfd_create("fuzz_reader_in", 0);
  if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != static_cast<ssize_t>(size)) {
    return;
  }
  lseek(fd, 0, SEEK_SET);
  port::FileHandle source = fd;
  ArchiveHandle* handle = unzip::archiveOpen(&source, 0, unzip::KIND_HANDLE);
  if ((handle == nullptr) != (memory == nullptr)) fail("the sources disagree on opening", -1, 0);
  if (handle == nullptr) return;
  for (std::int32_t i = -1; i < count && i < kEntryBudget; ++i) {
    ArchiveEntry fromMemory{}, fromHandle{};
    const std::uint32_t a = unzip::archiveGetEntry(memory, i, &fromMemory);
    const std::uint32_t b = unzip::archiveGetEntry(handle, i, &fromHandle);
    if (a != b) fail("the sources disagree on an entry's result", i, (a << 4) | b);
    if (a == unzip::ARC_OK && !sameRecord(fromMemory, fromHandle)) {
      fail("the sources disagree on an entry's record", i, 0);
    }
  }
  unzip::archiveClose(handle);
}

// Every deflated entry (up to the budgets) through the entry stream and
// straight into the same pieces: the same result and bytes at every call.
void compareWithStraightInflate(const std::uint8_t* data, std::size_t size, std::uint32_t piece) {
  unzip::ByteSource source;
  source.block = data;
  source.blockLength = static_cast<std::uint32_t>(size);
  source.canSeek = true;
  unzip::DirectoryCursor* cursor = nullptr;
  if (unzip::cursorOpen(source, &cursor) != unzip::CUR_OK) return;
  std::string ours, theirs;
  std::int32_t entry = 0;
  for (bool more = cursor->currentValid; more && entry < kEntryBudget;
       more = unzip::cursorNext(*cursor) == unzip::CUR_OK, ++entry) {
    unzip::LocalHeaderInfo local{};
    if (cursor->current.method != 8 ||
        unzip::cursorTestLocalHeader(*cursor, &local) != unzip::CUR_OK ||
        unzip::streamOpen(*cursor) != unzip::CUR_OK) {
      continue;
    }
    testing_support::StraightInflate straight(data, source.blockLength,
                                              cursor->archiveStart + local.dataStart,
                                              cursor->current.compressedSize,
                                              cursor->current.uncompressedSize);
    for (std::uint32_t delivered = 0; delivered < kMemoryBudget;) {
      ours.assign(piece, '\xEE');
      theirs.assign(piece, '\xEE');
      const std::int32_t got = unzip::streamRead(*cursor, ours.data(), piece);
      const std::int32_t want = straight.read(reinterpret_cast<std::uint8_t*>(theirs.data()), piece);
      if (got != want) fail("the entry stream and a straight inflate disagree", entry, 0);
      if (ours != theirs) fail("the entry stream and a straight inflate place other bytes", entry, 0);
      if (got <= 0) break;
      delivered += static_cast<std::uint32_t>(got);
    }
    unzip::streamClose(*cursor);
  }
  unzip::cursorClose(cursor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  port::FaultPort fault(port::current());
  {
    port::ScopedPortOverride use(fault);
    ArchiveHandle* archive =
        unzip::archiveOpen(data, static_cast<std::uint32_t>(size), unzip::KIND_MEMORY);
    if (archive == nullptr) {
      if (unzip::archiveLastResult() == unzip::ARC_OK) fail("no handle, yet ARC_OK", -1, 0);
    } else {
      ArchiveEntry global;
      if (unzip::archiveGetEntry(archive, -1, &global) != unzip::ARC_OK || global.name[0] != 0) {
        fail("global record", -1, unzip::archiveLastResult());
      }
      const std::int32_t count = global.index;
      const std::uint32_t piece = 1 + static_cast<std::uint32_t>(size % 113);
      for (std::int32_t i = 0; i < count && i < kEntryBudget; ++i) {
        checkEntry(archive, i, piece, fault);
      }
      ArchiveEntry past;
      if (unzip::archiveGetEntry(archive, count, &past) != unzip::ARC_BAD_ARGUMENT) {
        fail("index = count is not ARC_BAD_ARGUMENT", count, unzip::archiveLastResult());
      }
      compareWithHandleSource(data, size, archive, count);
      compareWithStraightInflate(data, size, piece);
      if (unzip::archiveClose(archive) != unzip::ARC_OK) fail("close", -1, 0);
    }
    if (archive == nullptr) compareWithHandleSource(data, size, nullptr, 0);
  }
  if (fault.openHandleCount() != 0) fail("port handle left open", -1, 0);
  if (fault.liveAllocations() != 0) fail("stream memory not released", -1, 0);
  return 0;
}
