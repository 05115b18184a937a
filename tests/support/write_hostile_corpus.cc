// write_hostile_corpus DIR: writes each case of the hostile corpus as
// DIR/NNN.zip and DIR/manifest.tsv, one line per case with TAB-separated
// fields: the file name, the expected extract result, the label, then one
// field per path of the expected destination tree, "HEXPATH" for a
// directory or a file whose bytes are not fixed, "HEXPATH=HEXBYTES" for a
// file. Paths are hex so that their code page 936 bytes survive.
#include <cstdio>
#include <string>

#include "support/hostile_corpus.h"
#include "support/zip_forge.h"

namespace {

std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_hostile_corpus DIR\n");
    return 64;
  }
  const std::string directory = argv[1];
  std::string manifest;
  int number = 0;
  for (const hostile::Case& c : hostile::corpus()) {
    char file[16];
    std::snprintf(file, sizeof file, "%03d.zip", number++);
    if (!zipforge::writeFile(directory + "/" + file, c.archive)) {
      std::fprintf(stderr, "write_hostile_corpus: cannot write %s/%s\n", directory.c_str(), file);
      return 1;
    }
    manifest.append(file).append("\t").append(std::to_string(c.result)).append("\t").append(c.name);
    for (const auto& [path, content] : c.tree) {
      manifest.append("\t").append(hex(path));
      if (content && path.back() != '/') manifest.append("=").append(hex(*content));
    }
    manifest.append("\n");
  }
  if (!zipforge::writeFile(directory + "/manifest.tsv", manifest)) {
    std::fprintf(stderr, "write_hostile_corpus: cannot write the manifest\n");
    return 1;
  }
  std::printf("write_hostile_corpus: %d cases in %s\n", number, directory.c_str());
  return 0;
}
