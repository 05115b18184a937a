// make_fuzz_seeds DIR: writes the seed corpora of the fuzz targets into
// DIR/reader, DIR/extract and DIR/check. The reader and extract seeds are
// small archives forged field by field, one per structure the reader knows
// (stored, deflated, directories, 'UT' and NTFS blocks, a data descriptor,
// prefix data, a comment, double-byte names, refused names and methods); the
// check seeds, and some of the others, are product archives made by the
// payload builder from the sample product's first entries, cut short. Every
// target also gets product archives holding the hand-made deflate streams
// that libdeflate takes and zlib refuses (support/lenient_deflate.h), each
// with the CRC-32 of what libdeflate makes of it.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "maker/archive/archive_builder.h"
#include "maker/sample/sample_product.h"
#include "support/lenient_deflate.h"
#include "support/zip_forge.h"

namespace {
namespace fs = std::filesystem;
using zipforge::Archive;

// Appends whole numbered lines, then cuts to the exact size: text(40) joins three 17-byte lines,
// 51 bytes, and keeps 40. The result depends on the size alone, so two calls with the same size
// give equal bytes.
std::string text(std::size_t size) {
  std::string bytes;
  for (std::size_t i = 0; bytes.size() < size; ++i) bytes += "line " + std::to_string(i) + " of a text\n";
  bytes.resize(size);
  return bytes;
}

// Forged archives, each showing one structure.
std::vector<std::pair<std::string, std::string>> forgedSeeds() {
  std::vector<std::pair<std::string, std::string>> seeds;
  auto keep = [&](const std::string& name, const Archive& zip) { seeds.emplace_back(name, zip.build()); };
  {
    Archive zip;
    zip.add("a.txt", "hello");
    keep("stored", zip);
  }
  {
    Archive zip;
    zip.add("notes.txt", text(3000), zipforge::kDeflated);
    keep("deflated", zip);
  }
  {
    Archive zip;
    zip.addDirectory("a/");
    zip.add("a/b.txt", "in a directory", zipforge::kDeflated);
    zip.addDirectory("a/c/");
    zip.add("a/c/d.bin", std::string(300, '\x7f'));
    keep("tree", zip);
  }
  {
    Archive zip;
    auto& entry = zip.add("timed.txt", "times", zipforge::kDeflated);
    entry.localExtra = zipforge::extraBlock(0x7875, std::string(11, '\1')) +
                       zipforge::utBlock(7, {1400000000, 1400000100, 1400000200});
    entry.centralExtra = zipforge::ntfsBlock(130000000000000000ull, 130000000000000001ull,
                                             130000000000000002ull);
    keep("extra-fields", zip);
  }
  {
    Archive zip;
    auto& entry = zip.add("descriptor.txt", text(500), zipforge::kDeflated);
    entry.flags = zipforge::kFlagDataDescriptor;
    entry.local.crc = 0;
    entry.local.compressedSize = 0;
    entry.local.uncompressedSize = 0;
    entry.descriptor = zipforge::le32(0x08074b50) + zipforge::le32(zipforge::crc32Of(text(500)));
    keep("data-descriptor", zip);
  }
  {
    Archive zip;
    zip.prefix = std::string(100, 'M');
    zip.add("after-prefix.txt", "x");
    zip.comment = "an archive comment";
    keep("prefix-comment", zip);
  }
  {
    Archive zip;
    zip.prefix = std::string(100, '\0');
    keep("empty-after-prefix", zip);
  }
  {
    Archive zip;
    zip.addDirectory("\x95\x5c/");  // a double-byte character with trail byte '\'
    zip.add("\x95\x5c/\xd6\xd0\xce\xc4.txt", "gbk");
    keep("double-byte-names", zip);
  }
  {
    Archive zip;
    auto& file = zip.add("unix.sh", "#!/bin/sh\n");
    file.versionMadeBy = 0x0314;
    file.externalAttributes = 0100755u << 16;
    auto& dir = zip.addDirectory("unixdir/");
    dir.versionMadeBy = 0x0314;
    dir.externalAttributes = (040755u << 16) | 0x10;
    keep("unix-attributes", zip);
  }
  {
    Archive zip;
    zip.add("ok.txt", "fine");
    zip.add("../up.txt", "refused");
    zip.add("C:x.dll", "refused");
    keep("refused-names", zip);
  }
  {
    Archive zip;
    zip.add("m12.bin", "not bzip2").method = 12;
    auto& bad = zip.add("crc.txt", text(200), zipforge::kDeflated);
    bad.central.crc = 1;
    bad.local.crc = 1;
    keep("method-and-crc", zip);
  }
  {
    Archive zip;
    for (int i = 0; i < 6; ++i) {
      zip.add("many/" + std::to_string(i) + ".txt", text(static_cast<std::size_t>(40 * i)),
              i % 2 ? zipforge::kDeflated : zipforge::kStored);
    }
    keep("several", zip);
  }
  int number = 0;
  for (const lenient::Stream& stream : lenient::streams(lenient::kSmallestSize)) {
    seeds.emplace_back("lenient-deflate-" + std::to_string(number++),
                       lenient::productArchive(stream.deflated, lenient::kSmallestSize));
  }
  return seeds;
}

// A product archive of the sample's first `count` entries, each file cut to
// 1 KiB, with Bin/Kelvoro.exe added when they do not hold it.
bool writeProductSeed(const std::string& path, std::size_t count, std::string* error) {
  std::vector<maker::ArchiveItem> items;
  bool hasBin = false, hasProgram = false;
  for (auto& item : maker::sampleProduct(maker::standInProgram())) {
    if (items.size() == count) break;
    if (item.content) {
      auto whole = item.content;
      // The old content function is captured by value because `item.content` is being replaced by
      // the wrapper that calls it. Shorter content passes unchanged.
      item.content = [whole](const maker::ContentSink& sink, std::string* why) {
        std::string content;
        if (!maker::wholeContent(whole, &content, why)) return false;
        return sink(content.data(), std::min<std::size_t>(content.size(), 1024));
      };
    }
    hasBin |= item.name == "Bin/";
    hasProgram |= item.name == "Bin/Kelvoro.exe";
    items.push_back(std::move(item));
  }
  // Needs at least one item, so `count` must not be 0. The times are copied, as the push_back
  // calls below may move the items.
  const maker::EntryTimes times = items.front().times;
  if (!hasBin) items.push_back({"Bin/", times, {}});
  if (!hasProgram) {
    items.push_back({"Bin/Kelvoro.exe", times, maker::contentOf("MZ stand-in program")});
  }
  maker::BuildOptions options;
  options.threads = 1;
  return maker::buildArchive(path.c_str(), items, options, error);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds DIR\n");
    return 64;
  }
  const fs::path top = argv[1];
  std::error_code ignored;
  // Emptying the directories first keeps seeds of an earlier run from lingering under names no
  // longer written. A directory that cannot be made shows up later as a failed write.
  for (const char* target : {"reader", "extract", "check"}) {
    fs::remove_all(top / target, ignored);
    fs::create_directories(top / target, ignored);
  }
  int written = 0;
  for (const auto& [name, bytes] : forgedSeeds()) {
    for (const char* target : {"reader", "extract", "check"}) {
      if (!zipforge::writeFile((top / target / (name + ".zip")).string(), bytes)) {
        std::fprintf(stderr, "make_fuzz_seeds: cannot write %s\n", name.c_str());
        return 1;
      }
      ++written;
    }
  }
  // The count limits the sample entries only: with `Bin/` and the program added, 3 can become 5.
  // The archive is built once, under `check`, then copied to the other two.
  for (std::size_t count : {3u, 12u}) {
    const std::string name = "product-" + std::to_string(count) + ".zip";
    const std::string first = (top / "check" / name).string();
    std::string error;
    if (!writeProductSeed(first, count, &error)) {
      std::fprintf(stderr, "make_fuzz_seeds: %s\n", error.c_str());
      return 1;
    }
    for (const char* target : {"reader", "extract"}) fs::copy_file(first, top / target / name, ignored);
    written += 3;
  }
  std::printf("make_fuzz_seeds: %d seeds in %s\n", written, top.c_str());
  return 0;
}
