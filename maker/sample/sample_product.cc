// The sample product (see sample_product.h). The tree is laid out by a fixed
// plan and a seeded generator; each file's bytes are made on demand from its
// own seed, so files can be produced on any thread in any order.
//
// Sections: the generator; file contents; the tree; sizes and kinds; times;
// the product.
#include "maker/sample/sample_product.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>

namespace maker {
namespace {

// ---- The generator ---------------------------------------------------------------

// splitmix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A value in [0, bound).
  std::uint32_t below(std::uint32_t bound) {
    return static_cast<std::uint32_t>(next() % bound);
  }

 private:
  std::uint64_t state_;
};

// ---- File contents -----------------------------------------------------------------

enum class Kind { kText, kMixed, kRandom };

struct FilePlan {
  std::uint32_t size;
  Kind kind;
  std::uint64_t seed;
};

const char* const kWords[] = {
    "brisolan", "kelvoro", "render",  "scene",   "layer",  "texture", "vertex", "shader",
    "buffer",   "stream",  "config",  "value",   "index",  "table",   "record", "window",
    "message",  "handle",  "module",  "plugin",  "option", "device",  "driver", "path",
    "file",     "data",    "size",    "offset",  "count",  "name",    "type",   "color",
    "width",    "height",  "left",    "top",     "frame",  "image",   "sound",  "voice",
    "map",      "tile",    "node",    "edge",    "light",  "shadow",  "camera", "model",
    "alpha",    "beta",    "gamma",   "delta",   "north",  "south",   "east",   "west",
    "=",        "0",       "1",       "true",    "false",  "{",       "}",      ";",
};

void appendText(std::string& out, std::size_t size, Random& random) {
  while (out.size() < size) {
    const std::uint64_t bits = random.next();
    for (int i = 0; i < 8 && out.size() < size; ++i) {
      out += kWords[(bits >> (i * 6)) & 63];
      out += (bits >> 60) == 0 && i == 7 ? '\n' : ' ';
    }
    if ((bits & 0x700) == 0) out += "\r\n";
  }
  out.resize(size);
}

void appendRandom(std::string& out, std::size_t size, Random& random) {
  const std::size_t start = out.size();
  out.resize(start + size);
  for (std::size_t i = start; i < out.size(); i += 8) {
    const std::uint64_t bits = random.next();
    std::memcpy(out.data() + i, &bits, std::min<std::size_t>(8, out.size() - i));
  }
}

// Mixed content: 4 KiB pieces, 71 in 100 random, the rest text, like a
// game's pack file of compressed and plain resources.
void appendMixed(std::string& out, std::size_t size, Random& random) {
  constexpr std::size_t kPiece = 4096;
  while (out.size() < size) {
    const std::size_t piece = std::min(kPiece, size - out.size());
    if (random.below(100) < 71) {
      appendRandom(out, piece, random);
    } else {
      appendText(out, out.size() + piece, random);
    }
  }
}

std::string contentOf(const FilePlan& plan) {
  Random random(plan.seed);
  std::string out;
  out.reserve(plan.size + 16);
  switch (plan.kind) {
    case Kind::kText: appendText(out, plan.size, random); break;
    case Kind::kMixed: appendMixed(out, plan.size, random); break;
    case Kind::kRandom: appendRandom(out, plan.size, random); break;
  }
  return out;
}

// ---- The tree ------------------------------------------------------------------------

struct Node {
  std::string name;      // full archive name; a directory's ends in '/'
  bool directory;
  int topIndex;          // which top-level tree it lies in (-1: the top itself)
};

const char* const kDirectoryWords[] = {
    "Maps", "Sounds", "Textures", "Models", "Scripts", "Fonts",  "Shaders", "Levels",
    "Music", "Voices", "Effects", "Tiles",  "Skins",   "Config", "Cache",   "Media",
};
const char* const kFileWords[] = {
    "core", "main", "ui",    "net",   "audio", "video", "input", "world",
    "menu", "hud",  "units", "items", "quest", "lang",  "font",  "theme",
};
const char* const kExtensions[] = {".dat", ".pak", ".cfg", ".txt", ".bin", ".xml", ".lua", ".idx"};

// Hands out names unique within one directory, ignoring case.
class NameMaker {
 public:
  explicit NameMaker(Random& random) : random_(random) {}
  std::string directory(const std::string& parent) {
    return unique(parent, kDirectoryWords[random_.below(16)], "/");
  }
  std::string file(const std::string& parent) {
    return unique(parent, kFileWords[random_.below(16)], kExtensions[random_.below(8)]);
  }

 private:
  std::string unique(const std::string& parent, const std::string& stem, const char* tail) {
    int& uses = uses_[parent + stem + tail];
    const std::string name = parent + stem + (uses == 0 ? "" : std::to_string(uses)) + tail;
    ++uses;
    return name;
  }
  Random& random_;
  std::map<std::string, int> uses_;
};

// Lays out `directories` directories and `files` files below `parent`
// (whose level is `level`, the top directories being level 1), each
// directory before its contents, no directory deeper than level 5.
void layOut(const std::string& parent, int level, int directories, int files, int top,
            NameMaker& names, Random& random, std::vector<Node>& out) {
  int children = 0;
  if (directories > 0) {
    children = level + 1 == 5 ? directories
                              : std::min(directories, 1 + static_cast<int>(random.below(4)));
  }
  const int direct = children == 0 ? files : files / (children + 1);
  for (int i = 0; i < direct; ++i) out.push_back({names.file(parent), false, top});
  int deeperDirectories = directories - children;
  int deeperFiles = files - direct;
  for (int i = 0; i < children; ++i) {
    const int left = children - i;
    const int subDirectories = deeperDirectories / left;
    const int subFiles = deeperFiles / left;
    deeperDirectories -= subDirectories;
    deeperFiles -= subFiles;
    const std::string name = names.directory(parent);
    out.push_back({name, true, top});
    layOut(name, level + 1, subDirectories, subFiles, top, names, random, out);
  }
}

// Bin/: 102 files and 4 directories directly, 3 more directories and 10
// more files below those.
void layOutBin(NameMaker& names, std::vector<Node>& out) {
  constexpr int kTop = 1;
  out.push_back({"Bin/", true, kTop});
  out.push_back({"Bin/Kelvoro.exe", false, kTop});
  for (int i = 0; i < 101; ++i) {
    out.push_back({names.file("Bin/").replace(4, 0, "lib"), false, kTop});
  }
  const char* const layout[][2] = {
      {"Bin/plugins/", "2"},  {"Bin/plugins/codecs/", "3"}, {"Bin/plugins/codecs/x86/", "2"},
      {"Bin/locale/", "1"},   {"Bin/locale/zh-CN/", "1"},   {"Bin/platforms/", "1"},
      {"Bin/imageformats/", "0"},
  };
  for (const auto& [directory, count] : layout) {
    out.push_back({directory, true, kTop});
    for (int i = 0; i < count[0] - '0'; ++i) out.push_back({names.file(directory), false, kTop});
  }
}

std::vector<Node> tree() {
  Random random(0x42726973);  // "Bris"
  NameMaker names(random);
  std::vector<Node> out;
  auto topFile = [&](const char* name) { out.push_back({name, false, -1}); };
  topFile("Brisolan.ini");
  topFile("License.txt");
  topFile("Release Notes.txt");  // the name with a space
  out.push_back({"Data/", true, 0});
  layOut("Data/", 1, 50, 239, 0, names, random, out);
  topFile("Readme.txt");
  topFile("unins000.dat");
  layOutBin(names, out);
  topFile("Changes.txt");
  topFile("Credits.txt");
  out.push_back({"Docs/", true, 2});
  // "Docs/说明文档.txt": four characters in code page 936.
  out.push_back({"Docs/\xCB\xB5\xC3\xF7\xCE\xC4\xB5\xB5.txt", false, 2});
  layOut("Docs/", 1, 12, 79, 2, names, random, out);
  topFile("Brisolan.ico");
  topFile("Setup.log");
  out.push_back({"Plugins/", true, 3});
  layOut("Plugins/", 1, 4, 8, 3, names, random, out);
  topFile("Version.txt");
  topFile("Eula.rtf");
  return out;
}

// ---- Sizes and kinds ------------------------------------------------------------------

inline constexpr int kBigFiles = 34;         // files over 1 MiB, the largest among them
inline constexpr int kRandomFiles = 126;     // files deflate cannot shrink
// The big files (by their place among the big ones) that are random bytes.
inline constexpr std::size_t kRandomBigFiles[] = {1, 2, 5, 9, 13, 17, 21, 25, 29};

// Sizes and kinds for the files in `nodes` order; Bin/Kelvoro.exe (index
// `programIndex` among the files) keeps `programSize`. The sizes add up to
// kSampleUnpackedSize exactly.
std::vector<FilePlan> planFiles(const std::vector<Node>& nodes, std::size_t programIndex,
                                std::uint32_t programSize) {
  Random random(0x4B656C76);  // "Kelv"
  std::vector<std::size_t> dataFiles;  // candidates for big files: inside Data/
  std::size_t fileCount = 0;
  for (const Node& node : nodes) {
    if (node.directory) continue;
    if (node.topIndex == 0) dataFiles.push_back(fileCount);
    ++fileCount;
  }
  std::vector<FilePlan> plans(fileCount);
  for (std::size_t i = 0; i < fileCount; ++i) {
    // Small files: 200 bytes to 400 KB, spread evenly on a log scale.
    const double scale = static_cast<double>(random.below(10000)) / 10000.0;
    plans[i].size = static_cast<std::uint32_t>(200.0 * std::pow(2000.0, scale));
    plans[i].kind = Kind::kText;
    plans[i].seed = random.next();
  }
  // Big files: every seventh file of Data/, from 1.1 MiB growing by a fixed
  // ratio; the largest is a mixed pack file.
  std::vector<std::size_t> big;
  for (std::size_t i = 3; big.size() < kBigFiles - 1; i += 7) big.push_back(dataFiles[i]);
  double size = 1.1 * 1048576.0;
  for (std::size_t i = 0; i < big.size(); ++i, size *= 1.065) {
    plans[big[i]].size = static_cast<std::uint32_t>(size);
    const bool isRandom = std::find(std::begin(kRandomBigFiles), std::end(kRandomBigFiles), i) !=
                          std::end(kRandomBigFiles);
    plans[big[i]].kind = isRandom ? Kind::kRandom : Kind::kText;
  }
  const std::size_t largest = dataFiles[dataFiles.size() - 2];
  plans[largest].size = kSampleLargestFile;
  plans[largest].kind = Kind::kMixed;
  // Random small files: every third file outside Data/'s big ones, until 126.
  int randomFiles = 0;
  for (const FilePlan& plan : plans) randomFiles += plan.kind == Kind::kRandom;
  for (std::size_t i = 0; randomFiles < kRandomFiles && i < fileCount; i += 3) {
    if (plans[i].size < 1048576 && plans[i].kind == Kind::kText && i != programIndex) {
      plans[i].kind = Kind::kRandom;
      ++randomFiles;
    }
  }
  plans[programIndex].size = programSize;
  // The first big file takes up the difference, so the total is exact.
  std::uint64_t total = 0;
  for (const FilePlan& plan : plans) total += plan.size;
  plans[big[0]].size = static_cast<std::uint32_t>(plans[big[0]].size + (kSampleUnpackedSize - total));
  return plans;
}

// ---- Times ---------------------------------------------------------------------------------

// 2013-01-22 09:14:06 UTC to 2014-09-18 17:42:10 UTC: the first and the last
// modification time of the product.
EntryTimes timesFor(std::size_t index, std::size_t count, Random& random) {
  port::FileTime first = 0, last = 0;
  port::utcTimeToFileTime(port::UtcTime{2013, 1, 22, 9, 14, 6, 0}, &first);
  port::utcTimeToFileTime(port::UtcTime{2014, 9, 18, 17, 42, 10, 0}, &last);
  constexpr port::FileTime kSecond = 10000000;
  port::FileTime modification;
  if (index == 0) {
    modification = first;
  } else if (index + 1 == count) {
    modification = last;
  } else {
    modification = first + random.next() % ((last - first) / kSecond) * kSecond +
                   random.below(10000000);
  }
  const port::FileTime creation = modification - random.below(86400 * 30) * kSecond;
  const port::FileTime access = modification + random.below(86400 * 60) * kSecond;
  return EntryTimes{modification, access, creation};
}

}  // namespace

// ---- The product -----------------------------------------------------------------------------

std::string standInProgram() {
  std::string text =
      "STAND-IN FOR Bin/Kelvoro.exe - NOT A PROGRAM.\r\n"
      "This sample product was made without a Windows build of Kelvoro.exe at hand,\r\n"
      "so this text takes its place. Build the win32 preset to carry the real one.\r\n";
  while (text.size() < 85560) text += "stand-in ";
  text.resize(85560);
  return text;
}

std::vector<ArchiveItem> sampleProduct(const std::string& program) {
  const std::vector<Node> nodes = tree();
  std::size_t programIndex = 0;
  for (std::size_t i = 0, file = 0; i < nodes.size(); ++i) {
    if (nodes[i].name == "Bin/Kelvoro.exe") programIndex = file;
    file += !nodes[i].directory;
  }
  const std::vector<FilePlan> plans =
      planFiles(nodes, programIndex, static_cast<std::uint32_t>(program.size()));
  auto shared = std::make_shared<const std::string>(program);

  Random random(0x536F6C61);  // "Sola"
  std::vector<ArchiveItem> items;
  std::size_t file = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    ArchiveItem item{nodes[i].name, timesFor(i, nodes.size(), random), nullptr};
    if (!nodes[i].directory) {
      if (file == programIndex) {
        item.content = [shared](const ContentSink& sink, std::string*) {
          return sink(shared->data(), shared->size());
        };
      } else {
        const FilePlan plan = plans[file];
        item.content = [plan](const ContentSink& sink, std::string*) {
          const std::string content = contentOf(plan);
          return sink(content.data(), content.size());
        };
      }
      ++file;
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace maker
