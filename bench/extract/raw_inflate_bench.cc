// The raw-inflate limit of an extraction: every entry of an archive inflated
// into memory with zlib and CRC-checked (with the reader's CRC-32), no file
// written. The archive is read
// into memory first (not timed) and its directory walked with the reader's
// cursor; the entry data go straight to zlib, with no reader in between.
//
//   extract_raw_inflate_bench ARCHIVE [PIECE]
//
// Each entry is inflated into pieces of PIECE bytes (default: one buffer as
// large as the largest entry). Pieces of 32 KiB or more spare zlib the copy
// of every byte into its window; 256 KiB pieces also stay in the cache. Prints the entries
// and bytes done and the time taken; exit status 1 when an entry does not
// inflate to its size and CRC-32, 2 for a usage or reading error.
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "unzip/byte_source.h"
#include "unzip/crc32.h"
#include "unzip/directory_cursor.h"
#include "unzip/local_header.h"
#include "unzip/zip_layout.h"

namespace {

// The whole file in one read, into a buffer that is not cleared first.
bool readWholeFile(const char* path, std::unique_ptr<std::uint8_t[]>* bytes, std::size_t* size) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  bool ok = std::fseek(file, 0, SEEK_END) == 0;
  const long length = ok ? std::ftell(file) : -1;
  ok = length >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
  if (ok) {
    *size = static_cast<std::size_t>(length);
    bytes->reset(new std::uint8_t[*size + 1]);
    ok = std::fread(bytes->get(), 1, *size, file) == *size;
  }
  std::fclose(file);
  return ok;
}

// Inflates `size` compressed bytes at `data` in pieces of `out.size()` bytes
// at most; true when exactly `expectedSize` bytes with CRC-32 `expectedCrc`
// came out.
bool inflateEntry(const std::uint8_t* data, std::uint32_t size, std::vector<std::uint8_t>& out,
                  std::uint32_t expectedSize, std::uint32_t expectedCrc) {
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = size;
  std::uint32_t crc = 0;
  std::uint64_t produced = 0;
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    status = inflate(&z, Z_SYNC_FLUSH);
    const auto got = static_cast<uInt>(out.size() - z.avail_out);
    crc = unzip::entryCrc(crc, out.data(), got);
    produced += got;
    if (status == Z_BUF_ERROR && got > 0) status = Z_OK;
  }
  inflateEnd(&z);
  return status == Z_STREAM_END && produced == expectedSize && crc == expectedCrc;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: extract_raw_inflate_bench ARCHIVE [PIECE]\n");
    return 2;
  }
  const long piece = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
  if (argc == 3 && piece < 1) {
    std::fprintf(stderr, "extract_raw_inflate_bench: PIECE must be a positive number\n");
    return 2;
  }
  std::unique_ptr<std::uint8_t[]> archive;
  std::size_t archiveSize = 0;
  if (!readWholeFile(argv[1], &archive, &archiveSize) || archiveSize > unzip::kMaxPosition) {
    std::fprintf(stderr, "extract_raw_inflate_bench: cannot read %s\n", argv[1]);
    return 2;
  }

  unzip::ByteSource source;
  source.block = archive.get();
  source.blockLength = static_cast<std::uint32_t>(archiveSize);
  source.canSeek = true;
  unzip::DirectoryCursor* cursor = nullptr;
  if (unzip::cursorOpen(source, &cursor) != unzip::CUR_OK) {
    std::fprintf(stderr, "extract_raw_inflate_bench: %s is no archive\n", argv[1]);
    return 2;
  }

  // Where each deflated entry's data lie, found before the clock starts.
  struct Entry {
    std::uint32_t dataAt, compressed, size, crc;
  };
  std::vector<Entry> entries;
  std::uint32_t largest = 1;
  for (bool more = cursor->currentValid; more; more = unzip::cursorNext(*cursor) == unzip::CUR_OK) {
    unzip::LocalHeaderInfo local{};
    const unzip::CentralRecord& record = cursor->current;
    if (record.method != unzip::zip::kMethodDeflated) continue;
    if (unzip::cursorTestLocalHeader(*cursor, &local) != unzip::CUR_OK) {
      std::fprintf(stderr, "extract_raw_inflate_bench: entry %u is damaged\n",
                   static_cast<unsigned>(cursor->currentNumber));
      return 1;
    }
    entries.push_back({cursor->archiveStart + local.dataStart, record.compressedSize,
                       record.uncompressedSize, record.crc});
    if (record.uncompressedSize > largest) largest = record.uncompressedSize;
  }
  unzip::cursorClose(cursor);

  std::vector<std::uint8_t> out(piece > 0 ? static_cast<std::size_t>(piece) : largest);
  std::uint64_t bytes = 0;
  int failed = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const Entry& entry : entries) {
    if (std::uint64_t{entry.dataAt} + entry.compressed > archiveSize ||
        !inflateEntry(archive.get() + entry.dataAt, entry.compressed, out, entry.size,
                      entry.crc)) {
      ++failed;
    }
    bytes += entry.size;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%zu entries, %llu bytes inflated in %.3f s, %d failed\n", entries.size(),
              static_cast<unsigned long long>(bytes), took.count(), failed);
  return failed == 0 ? 0 : 1;
}
