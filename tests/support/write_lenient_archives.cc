// write_lenient_archives DIR SIZE...: writes, for each SIZE, each stream of
// support/lenient_deflate.h in a product archive as DIR/SIZE-NN.zip, and
// DIR/manifest.tsv, one line per archive with TAB-separated fields: the file
// name, the entry's size, 1 when zlib refuses the stream (0 for a
// control), the entry's index and the stream's kind.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/lenient_deflate.h"
#include "support/zip_forge.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: write_lenient_archives DIR SIZE...\n");
    return 64;
  }
  const std::string directory = argv[1];
  std::string manifest;
  int written = 0;
  for (int i = 2; i < argc; ++i) {
    const unsigned long size = std::strtoul(argv[i], nullptr, 10);
    if (size < lenient::kSmallestSize || size > 0x7FFFFFFFul) {
      std::fprintf(stderr, "write_lenient_archives: size %s is out of range\n", argv[i]);
      return 64;
    }
    int number = 0;
    for (const lenient::Stream& stream : lenient::streams(static_cast<std::uint32_t>(size))) {
      char file[48];
      std::snprintf(file, sizeof file, "%lu-%02d.zip", size, number++);
      const std::string bytes =
          lenient::productArchive(stream.deflated, static_cast<std::uint32_t>(size));
      if (!zipforge::writeFile(directory + "/" + file, bytes)) {
        std::fprintf(stderr, "write_lenient_archives: cannot write %s/%s\n", directory.c_str(), file);
        return 1;
      }
      manifest.append(file).append("\t").append(std::to_string(size)).append("\t");
      manifest.append(stream.zlibRefuses ? "1" : "0").append("\t");
      manifest.append(std::to_string(lenient::kLenientEntry)).append("\t");
      manifest.append(stream.kind).append("\n");
      ++written;
    }
  }
  if (!zipforge::writeFile(directory + "/manifest.tsv", manifest)) {
    std::fprintf(stderr, "write_lenient_archives: cannot write the manifest\n");
    return 1;
  }
  std::printf("write_lenient_archives: %d archives in %s\n", written, directory.c_str());
  return 0;
}
