// The product archive checker over small forged archives: a valid one passes,
// and each forged fault breaks one property and gives its one line.
#include "maker/archive/archive_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/zip_forge.h"

namespace {

using zipforge::Archive;
using zipforge::Entry;

// Passes the length with the pointer, so zero bytes inside the forged archive count as data. The
// result holds one line per broken property, and an empty list means the archive passed.
std::vector<std::string> check(const std::string& bytes) {
  return maker::checkProductArchive(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                      bytes.size());
}

// Ends each line with a newline, so an empty list gives an empty string and the passing test can
// compare against "" and still print the offending lines when it fails.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Overwrites the header fields in place and returns the same entry, so callers can go on changing
// it. The values are those the checker wants: 63 as version made by, version needed 10 for a
// directory and 20 for a file, attributes 0x10 or 0x20. A different value in one of them makes the
// baseline archive fail and with it the cases built on it.
Entry& asProductEntry(Entry& entry, bool directory) {
  entry.versionMadeBy = 63;
  entry.versionNeeded = directory ? 10 : 20;
  entry.externalAttributes = directory ? 0x10 : 0x20;
  // The time block goes into the central record only, because a local header with an extra field
  // is refused. The third time is 10^12 ticks of 100 ns, or 100000 seconds, before the other two.
  entry.centralExtra = zipforge::ntfsBlock(130074000000000000ull, 130074000000000000ull,
                                           130073000000000000ull);
  return entry;
}

// The name must end in '/', since that is what marks a zip entry as a directory.
Entry& addDirectory(Archive& zip, const std::string& name) {
  return asProductEntry(zip.addDirectory(name), true);
}

// Files are deflated because the checker refuses a stored one, and the data must not be empty
// either.
Entry& addFile(Archive& zip, const std::string& name, const std::string& data) {
  return asProductEntry(zip.add(name, data, zipforge::kDeflated), false);
}

// A small archive with every property: entries 0 Bin/, 1 Bin/Kelvoro.exe,
// 2 Readme.txt, 3 Docs/, 4 Docs/说明.txt (code page 936).
Archive validProduct() {
  // The order is part of the contract. The cases below reach entries by index and expect those
  // indexes in the messages, and a directory has to stand before its contents. A new entry belongs
  // at the end, and the cases that expect an added file as entry 5 would then need a new number.
  Archive zip;
  addDirectory(zip, "Bin/");
  addFile(zip, "Bin/Kelvoro.exe", std::string(3000, 'K') + "MZ");
  addFile(zip, "Readme.txt", "Read me first.");
  addDirectory(zip, "Docs/");
  // The name is given as raw code page 936 bytes, two per character. A hex escape runs on as long
  // as hex digits follow, so the '.' after \xF7 is what ends it here.
  addFile(zip, "Docs/\xCB\xB5\xC3\xF7.txt", "GBK name");
  return zip;
}

// This is the baseline for the forged cases: they start from the same archive, so while this test
// fails their results say little about the property they name.
TEST(ArchiveCheck, AnArchiveWithEveryPropertyPasses) {
  EXPECT_EQ("", joined(check(validProduct().build())));
}

// Runs a table of single changes against the valid archive. A case holds when one reported line
// contains both the expected words and the entry's label, and, where a count is given, when no
// further line appears.
TEST(ArchiveCheck, EachBrokenPropertyGivesItsLine) {
  struct Case {
    const char* label;
    // A std::function rather than a plain function pointer, because the case with the overlong
    // name captures a local string, and a capturing lambda does not convert to a pointer.
    std::function<void(Archive&)> forge;
    const char* expected;  // in the one line (or one of the lines, for `lines` 0)
    const char* entry;     // the entry the line names, or "" for the archive
    int lines;             // lines expected; 0: the fault shows in several
  };
  // 5 + 223 + 4 = 232 bytes, five over the limit of 227. The lambda that uses the string holds a
  // reference to it, so it has to outlive the loop over the cases.
  std::string longName = "Docs/";  // 232 bytes: Docs/nnn...n.txt
  longName.append(223, 'n').append(".txt");
  // Setting a field on the entry itself changes both headers, while `central` and `local` change
  // one of them. That choice decides which rule breaks: the date 0x4221 is 1 January 2013, a valid
  // day, but set in the local header alone it differs from the central record, while 0x4201 has
  // month bits 0 and, set in both, is refused only as a calendar value.
  const Case cases[] = {
      // Container.
      {"archive comment", [](Archive& z) { z.comment = "made by hand"; }, "has a comment", "", 1},
      {"bytes after the end record", [](Archive& z) { z.trailer = "xx"; }, "bytes follow", "", 1},
      {"no end record", [](Archive& z) { z.writeEndRecord = false; },
       "no end-of-central-directory record", "", 1},
      {"a second disk", [](Archive& z) { z.end.thisDisk = 1; }, "spans disks", "", 1},
      {"entry counts differ", [](Archive& z) { z.end.entriesOnDisk = 4; }, "spans disks", "", 1},
      {"ZIP64 directory offset", [](Archive& z) { z.end.directoryOffset = 0xFFFFFFFF; }, "ZIP64",
       "", 0},
      {"data before the first entry", [](Archive& z) { z.prefix = "MZ stub"; },
       "byte 0 does not start a local file header", "", 0},
      {"directory size too small", [](Archive& z) { z.end.directorySize = 100; },
       "does not end where the end record starts", "", 0},
      {"local offset points at another record",
       [](Archive& z) { z.entries[2].central.localHeaderOffset = 0; },
       "local header offset is 0", "entry 2 \"Readme.txt\"", 0},
      {"bytes between two local records",
       [](Archive& z) { z.entries[1].descriptor = "gap!"; },
       "local records must follow each other without gaps", "entry 2", 1},
      {"no local header", [](Archive& z) { z.entries[2].local.signature = 0x12345678; },
       "no local file header", "entry 2", 1},
      // Entry fields.
      {"directory with data", [](Archive& z) { z.entries[3].data.assign(1, 'x'); },
       "directory entry must have CRC-32 and sizes 0", "entry 3 \"Docs/\"", 1},
      {"directory deflated", [](Archive& z) { z.entries[3].method = zipforge::kDeflated; },
       "", "entry 3", 0},
      {"stored file", [](Archive& z) { z.entries[2].method = zipforge::kStored; },
       "must be deflated (method 8), not method 0", "entry 2 \"Readme.txt\"", 1},
      {"empty file", [](Archive& z) { z.entries[2].data = ""; }, "must not be empty", "entry 2", 1},
      {"wrong CRC-32",
       [](Archive& z) { z.entries[2].central.crc = z.entries[2].local.crc = 1; },
       "CRC-32 or size differs", "entry 2", 1},
      {"more data than the size says",
       [](Archive& z) {
         // Both headers get the same wrong size, so they still agree with each other and only the
         // comparison with the unpacked data can fail: "Read me first." has 14 bytes, not 4.
         z.entries[2].central.uncompressedSize = z.entries[2].local.uncompressedSize = 4;
       },
       "CRC-32 or size differs", "entry 2", 1},
      {"damaged deflate data", [](Archive& z) { z.entries[2].rawData = std::string("\xFF\xFF", 2); },
       "deflate data are damaged", "entry 2", 1},
      {"file needs version 10", [](Archive& z) { z.entries[2].versionNeeded = 10; },
       "need version 20", "entry 2", 1},
      {"read-only file", [](Archive& z) { z.entries[2].externalAttributes = 0x21; },
       "must be 0x20 (archive), not 0x21", "entry 2", 1},
      {"Unix attribute host", [](Archive& z) { z.entries[2].versionMadeBy = 0x031E; },
       "version made by must be 63", "entry 2", 1},
      {"UTF-8 name flag", [](Archive& z) { z.entries[2].flags = 0x0800; },
       "general-purpose flags must be 0", "entry 2", 1},
      {"data descriptor flag", [](Archive& z) { z.entries[2].flags = 0x0008; },
       "general-purpose flags must be 0", "entry 2", 1},
      {"internal attributes", [](Archive& z) { z.entries[2].internalAttributes = 1; },
       "internal attributes", "entry 2", 1},
      {"entry comment", [](Archive& z) { z.entries[2].comment = "note"; }, "the entry has a comment",
       "entry 2", 1},
      {"no NTFS block", [](Archive& z) { z.entries[2].centralExtra = ""; },
       "36-byte NTFS time block", "entry 2", 1},
      {"local extra field", [](Archive& z) { z.entries[2].localExtra = zipforge::utBlock(1, {0}); },
       "local header has an extra field", "entry 2", 1},
      {"local header differs", [](Archive& z) { z.entries[2].local.dosDateTime = 0x42210000; },
       "local header differs from its central record", "entry 2", 1},
      {"month 0", [](Archive& z) { z.entries[2].dosDateTime = 0x42010000; },
       "not a valid calendar value", "entry 2", 1},
      // Names.
      {"backslash", [](Archive& z) { z.entries[2].name = "Docs\\Readme.txt"; }, "backslash",
       "entry 2", 1},
      {"second byte 0x5C", [](Archive& z) { z.entries[2].name = "\x81\x5C.txt"; },
       "second byte is a backslash", "entry 2", 1},
      {"dot-dot component", [](Archive& z) { z.entries[4].name = "Docs/../x.txt"; },
       "'.' or '..' component", "entry 4", 0},
      {"device name", [](Archive& z) { z.entries[2].name = "Aux.txt"; },
       "opens as a device", "entry 2", 1},
      {"the undo folder, in any case", [](Archive& z) { z.entries[2].name = "SETUP.undo"; },
       "begins with Setup.undo", "entry 2", 1},
      {"the setup's archive file at the root", [](Archive& z) { z.entries[2].name = "setup.ZIP"; },
       "begins with Setup.zip", "entry 2", 1},
      {"a trailing dot", [](Archive& z) { z.entries[2].name = "Readme.txt."; },
       "ends with a dot or a space", "entry 2", 1},
      {"a folder's trailing space", [](Archive& z) { z.entries[3].name = "Docs /"; },
       "ends with a dot or a space", "entry 3", 0},
      {"full-width letters equal ignoring case",
       [](Archive& z) {
         // Full-width letters are two-byte characters whose second byte differs by 0x20 between
         // the cases, 0xD2 and 0xF2 here. Folding only ASCII letters would miss the match. The
         // added file becomes entry 5, and the line names the later one of the pair.
         z.entries[2].name = "\xA3\xD2.txt";  // full-width R
         addFile(z, "\xA3\xF2.txt", "again");  // full-width r
       },
       "when case is ignored", "entry 5", 1},
      {"empty component", [](Archive& z) { z.entries[4].name = "Docs//x.txt"; },
       "empty component", "entry 4", 0},
      {"leading slash", [](Archive& z) { z.entries[2].name = "/Readme.txt"; },
       "begins with '/'", "entry 2", 0},
      {"drive letter", [](Archive& z) { z.entries[2].name = "C:Readme.txt"; }, "colon", "entry 2", 1},
      {"control character", [](Archive& z) { z.entries[2].name = "Read\x01me.txt"; },
       "control character", "entry 2 \"Read\\x01me.txt\"", 1},
      {"lead byte without trail", [](Archive& z) { z.entries[2].name = "Readme\x81"; },
       "not valid code page 936", "entry 2", 1},
      {"name too long", [&](Archive& z) { z.entries[4].name = longName; }, "longer than 227 bytes",
       "entry 4", 1},
      {"names equal ignoring case", [](Archive& z) { addFile(z, "bin/KELVORO.exe", "again"); },
       "matches entry 1 \"Bin/Kelvoro.exe\" when case is ignored", "entry 5", 1},
      // Tree.
      {"file before its directory",
       [](Archive& z) { std::swap(z.entries[3], z.entries[4]); },
       "has no directory entry of its own before it", "entry 3", 1},
      {"directory without an entry", [](Archive& z) { addFile(z, "Lib/a.dll", "lib"); },
       "has no directory entry of its own before it", "entry 5 \"Lib/a.dll\"", 1},
      {"no Bin/Kelvoro.exe", [](Archive& z) { z.entries[1].name = "Bin/Other.exe"; },
       "no Bin/Kelvoro.exe", "", 1},
      {"Bin/Kelvoro.exe a directory",
       [](Archive& z) {
         // Copying the Bin/ entry first brings a directory's attributes, version and empty data
         // along, so the only rule left to break is that the program must be a file. The name has
         // to be set after the copy, which would otherwise overwrite it.
         z.entries[1] = z.entries[0];
         z.entries[1].name = "Bin/Kelvoro.exe/";
       },
       "must be a file", "entry 1", 1},
  };
  for (const Case& c : cases) {
    // A fresh archive for each case keeps one case's change out of the next.
    Archive zip = validProduct();
    c.forge(zip);
    const std::vector<std::string> lines = check(zip.build());
    const std::string all = joined(lines);
    // Stays false when the checker reports nothing, so an archive that wrongly passes fails its
    // case here even if its line count is not compared.
    bool found = false;
    for (const std::string& line : lines) {
      // Both texts must be in the same line, not spread over two. An empty text is found in any
      // line, so "" as the entry accepts a line about the whole archive, and the deflated
      // directory, whose expected words are empty, is matched by its entry alone.
      found = found || (line.find(c.expected) != std::string::npos &&
                        line.find(c.entry) != std::string::npos);
    }
    EXPECT_TRUE(found) << c.label << ": expected a line with \"" << c.expected << "\" at \""
                       << c.entry << "\", got:\n" << all;
    // An exact count shows that the change broke no second property. Cases with 0 skip this,
    // because their change upsets several rules at once, as moving the directory offset does.
    if (c.lines != 0) {
      EXPECT_EQ(static_cast<std::size_t>(c.lines), lines.size()) << c.label << ":\n" << all;
    }
  }
}

TEST(ArchiveCheck, APropertyFailingAtSeveralEntriesGivesOneLineWithTheCount) {
  // Entries 1, 2 and 4 are the files of the valid archive; 0 and 3 are directories, which are
  // stored anyway. Storing the three files breaks one rule three times.
  Archive zip = validProduct();
  for (int i : {1, 2, 4}) zip.entries[static_cast<std::size_t>(i)].method = zipforge::kStored;
  const std::vector<std::string> lines = check(zip.build());
  // Fatal on purpose: the checks below read lines[0], which does not exist when nothing is
  // reported.
  ASSERT_EQ(1u, lines.size()) << joined(lines);
  // The line names the first entry in archive order and counts the rest, so three failing entries
  // give one name and "2 more".
  EXPECT_NE(std::string::npos, lines[0].find("entry 1 \"Bin/Kelvoro.exe\"")) << lines[0];
  EXPECT_NE(std::string::npos, lines[0].find("(and 2 more entries)")) << lines[0];
}

TEST(ArchiveCheck, ShortOrForeignBytesAreRefusedWithoutReadingPastThem) {
  // The inputs are no bytes at all, an end record's signature with nothing after it, 21 bytes,
  // which is one short of the 22 a zip end record takes at least, and 100 bytes that are long
  // enough but hold no signature. The explicit length 4 makes the signature's size plain.
  for (const std::string& bytes : {std::string(), std::string("PK\x05\x06", 4),
                                   std::string(21, '\0'), std::string(100, 'x')}) {
    // Only the refusal is checked, not its wording, since these inputs may be turned down for
    // different reasons.
    const std::vector<std::string> lines = check(bytes);
    EXPECT_FALSE(lines.empty()) << bytes.size() << " bytes";
  }
}

}  // namespace
