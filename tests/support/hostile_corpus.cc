#include "support/hostile_corpus.h"

#include <functional>

#include "support/zip_forge.h"
#include "unzip/archive.h"

namespace hostile {
namespace {

using unzip::ARC_ENTRY_CORRUPT;
using unzip::ARC_OK;
using zipforge::Archive;

constexpr std::uint32_t kDosReadOnly = 0x21;  // DOS archive + read-only

std::string escape(const std::string& prefix) { return prefix + kEscapeMarker; }

std::string repeated(char c, std::size_t size) { return std::string(size, c); }

// Cases whose archive is "ok.txt" followed by entries that must be refused:
// every name is checked before the first entry is written, so the refusal
// ends the run with 0 and nothing at all is written, ok.txt included.
void addRefusals(std::vector<Case>& cases) {
  struct Refused {
    const char* label;
    std::string name;
    bool directory;
  };
  const Refused refused[] = {
      {"dot-dot-slash at the start", escape("../"), false},
      {"dot-dot-backslash at the start", escape("..\\"), false},
      {"dot-dot in the middle with slashes", escape("a/../../"), false},
      {"dot-dot in the middle with backslashes", escape("a\\..\\..\\"), false},
      {"dot-dot with mixed separators", escape("a/..\\../"), false},
      {"dot-dot six levels up", escape("..\\..\\..\\..\\..\\..\\"), false},
      {"dot-dot at the end of a file name", "a/..", false},
      {"dot-dot directory entry", "../", true},
      {"dot-dot in a directory entry's middle", "a/../../b/", true},
      {"drive letter, relative", escape("C:"), false},
      {"drive letter with backslash", escape("C:\\"), false},
      {"drive letter with slash, lower case", escape("c:/"), false},
      {"leading slash", escape("/"), false},
      {"leading backslash", escape("\\"), false},
      {"leading slash on a directory", "/hostile-escape/", true},
      {"UNC-style double backslash", escape("\\\\server\\share\\"), false},
      // 0x95 0x5C is one double-byte character; the ".." after the next
      // separator is a component of its own.
      {"double-byte 0x5C trail then dot-dot", escape("\x95\x5c..\\..\\"), false},
  };
  for (const Refused& r : refused) {
    Archive zip;
    zip.add("ok.txt", "kept");
    if (r.directory) {
      zip.addDirectory(r.name);
    } else {
      zip.add(r.name, "must not be written");
    }
    cases.push_back({std::string("traversal: ") + r.label, zip.build(), 0, {}, true,
                     {ARC_OK, ARC_OK}});
  }
}

void addDoubleByteNames(std::vector<Case>& cases) {
#ifndef _WIN32
  {
    // The trail byte 0x5C of 0x95 0x5C is no separator: "<95 5C>.." is one
    // component, which a byte-wise reading would take for "..". It is no
    // climb, but Windows would drop its trailing dots (the directory would
    // be "<95 5C>"), so the name is refused before anything is written.
    Archive zip;
    zip.addDirectory("\x95\x5c../");
    zip.add("\x95\x5c../inside.txt", "inside");
    cases.push_back({"double-byte 0x5C trail before dot-dot stays inside", zip.build(), 0, {},
                     true, {ARC_OK, ARC_OK}});
  }
#endif
  {
    // A lead byte before '/': the '/' becomes '\' and pairs with it as a
    // trail byte, so "x<95 5C>.." is one component; its directory does not
    // exist and nothing is written.
    Archive zip;
    zip.add("x\x95/../hostile-escape.txt", "no directory for it");
    cases.push_back({"lead byte before slash and dot-dot", zip.build(), 0, {}, true, {ARC_OK}});
  }
}

// Regression fixtures: Windows opens these names as devices wherever they
// stand, so their bytes would go to NUL, AUX or a serial port and the run
// would report success with the files missing. They are refused like
// traversal, before anything is written.
void addDeviceNames(std::vector<Case>& cases) {
  struct Device {
    const char* label;
    const char* directory;  // a directory entry before it, or nullptr
    const char* name;
  };
  const Device devices[] = {
      {"device name NUL", nullptr, "NUL"},
      {"device name with an extension", nullptr, "aux.txt"},
      {"device name in a subdirectory", "docs/", "docs/COM1"},
      {"device name with a trailing space and extension", nullptr, "Con .log"},
      {"device name as a directory entry", nullptr, "lpt1/"},
      {"console output device", nullptr, "conout$"},
  };
  for (const Device& d : devices) {
    Archive zip;
    zip.add("ok.txt", "kept");
    std::vector<std::uint32_t> results{ARC_OK, ARC_OK};
    if (d.directory != nullptr) {
      zip.addDirectory(d.directory);
      results.push_back(ARC_OK);
    }
    const std::string name = d.name;
    if (name.back() == '/') {
      zip.addDirectory(name);
    } else {
      zip.add(name, "must not reach a device");
    }
    cases.push_back({d.label, zip.build(), 0, {}, true, results});
  }
}

void addOddEntries(std::vector<Case>& cases) {
  {
    // Regression fixture: the name "nul\0../../x", cut at its NUL, would be
    // "nul", a different name (and a device). The reader refuses it.
    Archive zip;
    zip.add("ok.txt", "kept");
    zip.add(std::string("nul\0../../x", 11), "cut short");
    cases.push_back({"NUL byte inside a name", zip.build(), 0, {{"ok.txt", "kept"}}, true,
                     {ARC_OK, ARC_ENTRY_CORRUPT}});
  }
  {
    // A Unix symbolic link entry is no link here: a plain file holding the
    // link's text, so nothing can be written through it.
    Archive zip;
    auto& link = zip.add("link", "../../../../hostile-escape.txt");
    link.versionMadeBy = 0x0314;
    link.externalAttributes = 0120777u << 16;
    zip.add("link/through.txt", "no directory there");
    cases.push_back({"Unix symbolic link entry", zip.build(), 0,
                     {{"link", "../../../../hostile-escape.txt"}}, true, {ARC_OK, ARC_OK}});
  }
}

void addNameLengths(std::vector<Case>& cases) {
  for (std::size_t length : {259u, 260u, 300u}) {
    Archive zip;
    zip.add("ok.txt", "kept");
    zip.add(repeated('n', length), "long");
    // 259 bytes read, but destination + name pass the 260-byte path limit;
    // 260 and more are refused by the reader rather than cut.
    const std::uint32_t second = length < 260 ? ARC_OK : ARC_ENTRY_CORRUPT;
    cases.push_back({"name of " + std::to_string(length) + " bytes", zip.build(), 0,
                     {{"ok.txt", "kept"}}, true, {ARC_OK, second}});
  }
}

// Two entries that Windows takes for one file or folder (the same name, in
// another letter case, a file and a directory) would overwrite each other
// or fail half way: the archive is refused before anything is written.
void addDuplicates(std::vector<Case>& cases) {
  struct Pair {
    const char* label;
    const char* first;
    const char* second;
  };
  const Pair pairs[] = {
      {"duplicate name", "dup.txt", "dup.txt"},
      {"names that differ only in case", "Case.TXT", "case.txt"},
      {"file over a directory of the same name", "same/", "same"},
      {"directory over a file of the same name", "same", "same/"},
  };
  for (const Pair& p : pairs) {
    Archive zip;
    for (const std::string name : {p.first, p.second}) {
      if (name.back() == '/') {
        zip.addDirectory(name);
      } else {
        zip.add(name, "either").externalAttributes = kDosReadOnly;
      }
    }
    cases.push_back({p.label, zip.build(), 0, {}, true, {ARC_OK, ARC_OK}});
  }
}

void addBombs(std::vector<Case>& cases) {
  {
    // 1 MiB of zeros deflates to about a kilobyte; the headers claim
    // 4 GiB - 1. The stream ends long before: a failure, a partial file.
    Archive zip;
    auto& bomb = zip.add("bomb.bin", std::string(1 << 20, '\0'), zipforge::kDeflated);
    bomb.local.uncompressedSize = 0xFFFFFFFFu;
    bomb.central.uncompressedSize = 0xFFFFFFFFu;
    cases.push_back({"bomb: 4 GiB - 1 declared over 1 KiB of deflate", zip.build(), 0,
                     {{"bomb.bin", std::nullopt}}, true, {ARC_OK}});
  }
  {
    // Stored data claimed to run to 4 GiB - 1: its end would pass 2 GiB - 1,
    // so the stream never opens and the output stays empty.
    Archive zip;
    auto& bomb = zip.add("stored-bomb.bin", "tiny");
    for (auto* h : {&bomb.local, &bomb.central}) {
      h->compressedSize = 0xFFFFFFFFu;
      h->uncompressedSize = 0xFFFFFFFFu;
    }
    cases.push_back({"bomb: stored sizes of 4 GiB - 1", zip.build(), 0, {{"stored-bomb.bin", ""}},
                     true, {ARC_OK}});
  }
}

void addOverlaps(std::vector<Case>& cases) {
  {
    // b's record names a's header; with the same CRC-32 and sizes the
    // headers agree and a's data are extracted twice.
    Archive zip;
    zip.add("a.txt", "shared data");
    zip.add("b.txt", "shared data");
    zip.entries[1].central.localHeaderOffset = 0;
    cases.push_back({"two central records share one local header", zip.build(), 1,
                     {{"a.txt", "shared data"}, {"b.txt", "shared data"}}, true,
                     {ARC_OK, ARC_OK}});
  }
  {
    Archive zip;
    zip.add("a.txt", "the data of a");
    zip.add("b.txt", "the data of b");
    zip.entries[1].central.localHeaderOffset = 0;  // a's header, b's CRC-32
    cases.push_back({"a central record naming another entry's header", zip.build(), 0,
                     {{"a.txt", "the data of a"}}, true, {ARC_OK, ARC_ENTRY_CORRUPT}});
  }
  {
    // inner.txt's local record lies inside outer.bin's stored data.
    Archive innerOnly;
    innerOnly.add("inner.txt", "nested data");
    zipforge::Layout innerLayout;
    const std::string innerBytes = innerOnly.build(&innerLayout).substr(0, innerLayout.directoryAt);
    Archive zip;
    zip.add("outer.bin", innerBytes);
    zip.add("inner.txt", "nested data");
    zipforge::Layout layout;
    zip.build(&layout);
    zip.entries[1].central.localHeaderOffset = layout.dataAt[0];
    cases.push_back({"a local record inside another entry's data", zip.build(), 1,
                     {{"outer.bin", innerBytes}, {"inner.txt", "nested data"}}, true,
                     {ARC_OK, ARC_OK}});
  }
}

void addLyingDirectories(std::vector<Case>& cases) {
  {
    Archive zip;
    zip.add("a.txt", "a");
    zip.end.directoryOffset = 0x7FFFFF00u;
    cases.push_back({"central directory past the end", zip.build(), 0, {}, false, {}});
  }
  {
    Archive zip;
    zip.add("a.txt", "a");
    zip.end.directorySize = 0x10000u;
    cases.push_back({"central directory size past the end record", zip.build(), 0, {}, false, {}});
  }
  {
    Archive zip;
    zip.add("ok.txt", "kept");
    zip.add("b.txt", "b").central.localHeaderOffset = 0x7FFFFFF0u;
    cases.push_back({"local header offset past the end", zip.build(), 0, {{"ok.txt", "kept"}},
                     true, {ARC_OK, ARC_ENTRY_CORRUPT}});
  }
  {
    Archive zip;
    zip.add("ok.txt", "kept");
    zip.add("b.txt", "b").central.localHeaderOffset = 0xFFFFFFF0u;
    cases.push_back({"local header offset that wraps past 4 GiB", zip.build(), 0,
                     {{"ok.txt", "kept"}}, true, {ARC_OK, ARC_ENTRY_CORRUPT}});
  }
}

void addLyingCounts(std::vector<Case>& cases) {
  auto twoEntries = [] {
    Archive zip;
    zip.add("a.txt", "a");
    zip.add("b.txt", "b");
    return zip;
  };
  {
    Archive zip = twoEntries();
    zip.end.entriesOnDisk = 3;
    zip.end.totalEntries = 3;
    cases.push_back({"count of 3 over 2 records", zip.build(), 0, {{"a.txt", "a"}, {"b.txt", "b"}},
                     true, {ARC_OK, ARC_OK, ARC_ENTRY_CORRUPT}});
  }
  {
    Archive zip = twoEntries();
    zip.end.entriesOnDisk = 65535;
    zip.end.totalEntries = 65535;
    std::vector<std::uint32_t> results(65535, ARC_ENTRY_CORRUPT);
    results[0] = results[1] = ARC_OK;
    cases.push_back({"count of 65,535 over 2 records", zip.build(), 0,
                     {{"a.txt", "a"}, {"b.txt", "b"}}, true, results});
  }
  {
    Archive zip = twoEntries();
    zip.end.entriesOnDisk = 1;
    zip.end.totalEntries = 1;
    cases.push_back({"count of 1 over 2 records", zip.build(), 1, {{"a.txt", "a"}}, true, {ARC_OK}});
  }
  {
    Archive zip = twoEntries();
    zip.end.entriesOnDisk = 0;
    zip.end.totalEntries = 0;
    cases.push_back({"count of 0 over 2 records", zip.build(), 1, {}, true, {}});
  }
  {
    Archive zip = twoEntries();
    zip.end.entriesOnDisk = 1;
    cases.push_back({"counts on this disk and in total differ", zip.build(), 0, {}, false, {}});
  }
}

void addTruncations(std::vector<Case>& cases) {
  Archive zip;
  zip.addDirectory("d/");
  zip.add("d/f.txt", repeated('f', 3000), zipforge::kDeflated);
  zip.add("g.txt", "stored g");
  zipforge::Layout at;
  const std::string whole = zip.build(&at);
  const std::pair<const char*, std::uint32_t> cuts[] = {
      {"inside the first local header", 20},
      {"after the first local header", at.dataAt[0]},
      {"at the second local header", at.localHeaderAt[1]},
      {"inside deflate data", at.dataAt[1] + 10},
      {"at the third local header", at.localHeaderAt[2]},
      {"at the central directory", at.directoryAt},
      {"inside a central record", at.directoryAt + 30},
      {"inside a central name", at.directoryAt + 46 + 1},
      {"at the end record", at.endRecordAt},
      {"inside the end record", at.endRecordAt + 12},
      {"one byte short", static_cast<std::uint32_t>(whole.size() - 1)},
  };
  for (const auto& [label, size] : cuts) {
    // No end record survives: the archive does not open (or, under 32
    // bytes, fails the first-bytes test); the destination stays empty.
    cases.push_back({std::string("truncated ") + label, whole.substr(0, size), 0, {}, false, {}});
  }
  {
    Archive commented = zip;
    commented.comment = "an archive comment that is cut";
    const std::string bytes = commented.build();
    // The comment is never read: the archive is whole without its tail.
    cases.push_back({"truncated inside the archive comment", bytes.substr(0, bytes.size() - 10), 1,
                     {{"d/", ""}, {"d/f.txt", repeated('f', 3000)}, {"g.txt", "stored g"}}, true,
                     {ARC_OK, ARC_OK, ARC_OK}});
  }
  {
    // The stored sizes claim more than the data holds; reading runs into
    // the central directory and past the end of the file.
    Archive cut;
    auto& entry = cut.add("cut.bin", "ten bytes!");
    for (auto* h : {&entry.local, &entry.central}) {
      h->compressedSize = 1000;
      h->uncompressedSize = 1000;
    }
    cases.push_back({"entry data cut short, directory kept", cut.build(), 0,
                     {{"cut.bin", std::nullopt}}, true, {ARC_OK}});
  }
}

void addEncryption(std::vector<Case>& cases) {
  {
    Archive zip;
    zip.add("plain.txt", "not enciphered after all").flags = 0x0001;
    cases.push_back({"encryption bit over plain data", zip.build(), 1,
                     {{"plain.txt", "not enciphered after all"}}, true, {ARC_OK}});
  }
  {
    // The data are taken as they are; they do not match the CRC-32 of the
    // plain text, so the entry fails and its bytes stay as written.
    Archive zip;
    auto& entry = zip.add("secret.txt", "the plain text", zipforge::kStored);
    entry.flags = 0x0001;
    const std::string cipher = "\x9c\x12\x7f\x01\xee\xd0\x33\x41\x08\x19\xa7\x55 enciphered";
    entry.rawData = cipher;
    entry.local.compressedSize = entry.central.compressedSize =
        static_cast<std::uint32_t>(cipher.size());
    entry.local.uncompressedSize = entry.central.uncompressedSize =
        static_cast<std::uint32_t>(cipher.size());
    cases.push_back({"encryption bit over enciphered data", zip.build(), 0,
                     {{"secret.txt", cipher}}, true, {ARC_OK}});
  }
  {
    Archive zip;
    auto& entry = zip.add("secret.bin", "enciphered deflate", zipforge::kDeflated);
    entry.flags = 0x0001;
    entry.rawData = "\x9c\x12\x7f\x01\xee\xd0\x33\x41\x08\x19\xa7\x55\xff\xff\xff\xff";
    cases.push_back({"encryption bit over deflated data", zip.build(), 0,
                     {{"secret.bin", std::nullopt}}, true, {ARC_OK}});
  }
}

}  // namespace

std::vector<Case> corpus() {
  std::vector<Case> cases;
  addRefusals(cases);
  addDoubleByteNames(cases);
  addDeviceNames(cases);
  addOddEntries(cases);
  addNameLengths(cases);
  addDuplicates(cases);
  addBombs(cases);
  addOverlaps(cases);
  addLyingDirectories(cases);
  addLyingCounts(cases);
  addTruncations(cases);
  addEncryption(cases);
  return cases;
}

}  // namespace hostile
