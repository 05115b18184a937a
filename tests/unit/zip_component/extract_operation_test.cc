// extractArchive against real files: results and notifications of each way
// a run ends, path building, refused names, attributes and the stop request.
#include "zip_component/extract_operation.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "port/fault_port.h"
#include "port/port.h"
#include "support/plant_link.h"
#include "support/tree_walk.h"
#include "support/zip_forge.h"
#include "unit/unzip/file_checks.h"
#include "unit/zip_component/extract_sandbox.h"

namespace {

using extracttest::RecordingComponentHost;
using extracttest::Sandbox;
using testing_support::kSetupZipComponent;
using Percentages = std::vector<std::int32_t>;
using unzip::ARC_OK;
using zip_component::ExtractFailure;
using zip_component::ExtractReport;

// 2013-05-04 10:20:30 UTC, the forge's default DOS time taken as UTC.
constexpr std::int64_t kForgeTime = 1367662830;

// Each test gets its own sandbox and recording host, since GoogleTest builds a new fixture object
// per test. The usual path is extract(), which writes the forged bytes to in.zip, then
// extractFile(), which runs the code under test on sandbox paths. Within one test both members are
// shared, so a second run works on the files the first one left and reports to the same host.
class ExtractArchiveTest : public ::testing::Test {
 protected:
  // Writes the archive as in.zip and extracts it into `destination`.
  std::int32_t extract(const zipforge::Archive& zip, const std::string& destination = "dest") {
    box.write("in.zip", zip.build());
    return extractFile("in.zip", destination);
  }
  // Both names are relative to the sandbox and go through box.path() first. A test that needs a
  // null, empty or truly relative argument therefore has to call extractArchive itself.
  std::int32_t extractFile(const std::string& archive, const std::string& destination,
                           ExtractReport* report = nullptr) {
    return zip_component::extractArchive(host, kSetupZipComponent, box.path(archive).c_str(),
                                         box.path(destination).c_str(), report);
  }

  Sandbox box;
  RecordingComponentHost host;
};

// Three entries make the expected events easy to derive: the event after entry i carries i of 3 in
// percent, so 0, 33 and 66, and a run that reaches its end adds 100. The middle entry is deflated,
// so both ways of storing data are read.
zipforge::Archive threeFiles() {
  zipforge::Archive zip;
  zip.add("one.txt", "1");
  zip.add("two.txt", "22", zipforge::kDeflated);
  zip.add("three.txt", "333");
  return zip;
}

// ---- How a run ends --------------------------------------------------------------

// Why a run failed, as the report gives it: the failure, the entry (-1
// before the entries) and the reader's code for the reader's failures.
struct Why {
  ExtractFailure failure;
  // Zero-based position in the archive, so 3 means the fourth entry added.
  std::int32_t entry;
  // Stays ARC_OK when the run was refused before or outside the reader, as for a link or a file in
  // the way.
  unzip::ArchiveResult readerResult;
};
// The expected report of a successful run: with no entry to blame, the index keeps its -1.
constexpr Why kDone{ExtractFailure::kNone, -1, ARC_OK};

// One row of the table below: what is put on disk, where it is extracted to, and all that the run
// must give back.
struct EndingCase {
  const char* label;
  // A function rather than ready bytes, so the archive is forged when its test runs and not while
  // the static table is set up.
  std::function<std::string()> archive;  // the bytes of in.zip; null: no file
  // Relative to the sandbox. The test always writes a plain file named blocker, which the rows
  // with a destination in the way rely on.
  const char* destination;
  // 1 for a run without failure, 0 for a run that failed after the inputs were accepted, -1 when
  // there is no archive to start from.
  std::int32_t result;
  // One value follows each extracted entry, i of the total for entry i, and one closes the run.
  // The closing value is 100 once entries were counted, even on failure, and 0 when none were. Two
  // entries that both succeed give 0, 50, 100; if the second fails, 0, 100.
  Percentages percentages;
  Why why;
};

// Lets a table row state just what is special about its archive: `shape` edits an empty archive,
// and the built bytes are returned.
std::string forged(const std::function<void(zipforge::Archive&)>& shape) {
  zipforge::Archive zip;
  shape(zip);
  return zip.build();
}

// The rows follow the run's order: inputs, destination, first bytes, opening, then the entries. An
// entry whose headers cannot be accepted gives kEntryUnreadable, while one that is accepted but
// cannot be written or decoded gives kEntryNotExtracted. The two differ in the events as well: a
// single unreadable entry is not counted and closes with 0, a single failed extraction closes with
// 100.
const EndingCase kEndings[] = {
    {"missing archive file", nullptr, "dest", -1, {0}, {ExtractFailure::kNoArchive, -1, ARC_OK}},
    {"destination below a file",
     [] { return forged([](auto& z) { z.add("a.txt", "a"); }); }, "blocker/dest", 0, {0},
     {ExtractFailure::kFileInTheWay, -1, ARC_OK}},
    {"destination that is a file, with a trailing separator",
     [] { return forged([](auto& z) { z.add("a.txt", "a"); }); }, "blocker/", 0, {0},
     {ExtractFailure::kFileInTheWay, -1, ARC_OK}},
    {"1,000 bytes before the archive",
     [] { return forged([](auto& z) { z.prefix.assign(1000, 'x'); z.add("a.txt", "a"); }); },
     "dest", 0, {0}, {ExtractFailure::kNotAnArchive, -1, ARC_OK}},
    {"file of 20 bytes", [] { return std::string("PK\x03\x04", 4) + std::string(16, '\0'); },
     "dest", 0, {0}, {ExtractFailure::kNotAnArchive, -1, ARC_OK}},
    {"nameless first entry below 65,536 bytes",
     [] { return forged([](auto& z) { z.add("", std::string(65535, 'n')); }); }, "dest", 0, {0},
     {ExtractFailure::kNotAnArchive, -1, ARC_OK}},
    // Passes the first-bytes test, then the empty name targets the destination itself.
    {"nameless first entry of 65,536 bytes",
     [] { return forged([](auto& z) { z.add("", std::string(65536, 'n')); }); }, "dest", 0,
     {100}, {ExtractFailure::kEntryNotExtracted, 0, unzip::ARC_FILE_OPEN_FAILED}},
    {"local header but no end record",
     [] { return forged([](auto& z) { z.add("a.txt", "a"); z.writeEndRecord = false; }); },
     "dest", 0, {0}, {ExtractFailure::kArchiveNotOpened, -1, unzip::ARC_ENTRY_CORRUPT}},
    // Entry 3's local header disagrees with its central record: a failure, not the end.
    {"damaged entry in the middle",
     [] {
       return forged([](auto& z) {
         // Five entries are added, yet the expected events are 0, 33, 66, 100 and not steps of 20:
         // the total is the 3 entries before the damaged one, and the last event is 3 of 3.
         for (const char* name : {"0.txt", "1.txt", "2.txt", "3.txt", "4.txt"}) z.add(name, name);
         // Changes the local header alone. The central record keeps the real checksum, and this
         // disagreement is what makes the entry unreadable.
         z.entries[3].local.crc = 0xDEADBEEF;
       });
     },
     "dest", 0, {0, 33, 66, 100}, {ExtractFailure::kEntryUnreadable, 3, unzip::ARC_ENTRY_CORRUPT}},
    {"only central record damaged",
     [] { return forged([](auto& z) { z.add("a.txt", "a").central.signature = 0x02014b51; }); },
     "dest", 0, {0}, {ExtractFailure::kEntryUnreadable, 0, unzip::ARC_ENTRY_CORRUPT}},
    // A local header and data, then an end record that lists no entries.
    {"empty archive after a local header",
     [] {
       zipforge::Archive inner;
       inner.add("a.txt", "a");
       zipforge::Layout layout;
       // build() also fills `layout`, whose directoryAt is needed to cut the bytes just before the
       // central directory.
       const std::string bytes = inner.build(&layout);
       zipforge::Archive zip;
       // Keeps the local header and data of a.txt as a mere prefix. `zip` has no entries of its
       // own, so the file begins like an archive but its end record lists nothing: a success with
       // the single event 0.
       zip.prefix = bytes.substr(0, layout.directoryAt);
       return zip.build();
     },
     "dest", 1, {0}, kDone},
    {"file entry whose directory is not listed",
     [] { return forged([](auto& z) { z.add("a/b.txt", "b"); }); }, "dest", 0, {100},
     {ExtractFailure::kEntryNotExtracted, 0, unzip::ARC_FILE_OPEN_FAILED}},
    {"directory listed before its file",
     [] { return forged([](auto& z) { z.addDirectory("a/"); z.add("a/b.txt", "b"); }); }, "dest",
     1, {0, 50, 100}, kDone},
    {"directory entry below a file entry",
     [] { return forged([](auto& z) { z.add("f", "f"); z.addDirectory("f/sub/"); }); }, "dest",
     0, {0, 100}, {ExtractFailure::kFileInTheWay, 1, ARC_OK}},
    {"wrong CRC-32 in both headers",
     [] {
       return forged([](auto& z) {
         auto& e = z.add("a.txt", "hello", zipforge::kDeflated);
         // Both headers get the same wrong value, so they still agree and the entry is accepted.
         // The mismatch with "hello" then shows as a stream failure during extraction, not as a
         // corrupt entry.
         e.local.crc = e.central.crc = zipforge::crc32Of("hellp");
       });
     },
     "dest", 0, {100}, {ExtractFailure::kEntryNotExtracted, 0, unzip::ARC_STREAM_FAILED}},
    {"data shorter than the declared size",
     [] {
       return forged([](auto& z) {
         auto& e = z.add("a.txt", "hello", zipforge::kDeflated);
         // The stream yields 5 bytes where both headers promise 10. Changing them together keeps
         // the headers consistent, so the failure comes from the data itself.
         e.local.uncompressedSize = e.central.uncompressedSize = 10;
       });
     },
     "dest", 0, {100}, {ExtractFailure::kEntryNotExtracted, 0, unzip::ARC_STREAM_FAILED}},
};

class ExtractEndingTest : public ExtractArchiveTest,
                          public ::testing::WithParamInterface<EndingCase> {};

// Runs one row with a handle-counting port in place, then compares result, events and report. The
// last checks prove that the archive was let go however the run ended.
TEST_P(ExtractEndingTest, GivesResultAndNotifications) {
  const EndingCase& c = GetParam();
  box.write("blocker", "not a directory");
  if (c.archive) box.write("in.zip", c.archive());
  // Built from the current port before the override is installed, so it forwards to the real one,
  // and declared outside the inner block so that it outlives the override.
  port::FaultPort counting(port::current());  // injects nothing, tracks handles
  ExtractReport report;
  {
    // Limited to the run itself: the block's end restores the real port, which the deletion check
    // below then uses.
    const port::ScopedPortOverride use(counting);
    EXPECT_EQ(extractFile("in.zip", c.destination, &report), c.result);
  }
  EXPECT_EQ(host.percentages, c.percentages);
  EXPECT_EQ(report.failure, c.why.failure);
  EXPECT_EQ(report.entryIndex, c.why.entry);
  EXPECT_EQ(report.readerResult, c.why.readerResult);
  // The archive is closed on every path, so it can be deleted at once.
  EXPECT_EQ(counting.openHandleCount(), 0u);
  if (c.archive) {
    EXPECT_TRUE(port::current().deleteFile(box.path("in.zip").c_str()));
  }
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and needs the names
// to be unique. Other characters are dropped, so "file of 20 bytes" becomes "fileof20bytes"; two
// labels must therefore differ in more than spaces or punctuation.
std::string endingName(const ::testing::TestParamInfo<EndingCase>& ending) {
  std::string name;
  for (const char* p = ending.param.label; *p != '\0'; ++p) {
    // The cast matters because isalnum is undefined for a negative char value.
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Endings, ExtractEndingTest, ::testing::ValuesIn(kEndings), endingName);

// Null and empty arguments are turned away before the run begins, so not even the event 0 of a
// missing archive is sent. The archive does exist here, which leaves the destination as the sole
// reason for the last two refusals.
TEST_F(ExtractArchiveTest, EmptyInputsAreRefusedWithoutAnyEvent) {
  box.write("in.zip", threeFiles().build());
  const std::string archive = box.path("in.zip");
  const std::string destination = box.path("dest");
  EXPECT_EQ(zip_component::extractArchive(host, kSetupZipComponent, "", destination.c_str()), -1);
  EXPECT_EQ(zip_component::extractArchive(host, kSetupZipComponent, nullptr, destination.c_str()), -1);
  ExtractReport report;
  EXPECT_EQ(zip_component::extractArchive(host, kSetupZipComponent, archive.c_str(), "", &report), -1);
  EXPECT_EQ(report.failure, ExtractFailure::kEmptyInput);
  EXPECT_EQ(zip_component::extractArchive(host, kSetupZipComponent, archive.c_str(), nullptr), -1);
  EXPECT_TRUE(host.percentages.empty());
  EXPECT_FALSE(box.exists("dest"));
}

// Together with the next test this fixes the order of the first steps: look for the archive,
// create the destination, then test the archive's first bytes.
TEST_F(ExtractArchiveTest, MissingArchiveCreatesNoDestination) {
  EXPECT_EQ(extractFile("absent.zip", "new/dest"), -1);
  EXPECT_FALSE(box.exists("new"));
}

// The file exists but is no archive, so the run gets past the existence check and leaves the new
// folders behind although it returns 0.
TEST_F(ExtractArchiveTest, DestinationIsCreatedBeforeTheArchiveTestFails) {
  box.write("in.zip", std::string(20, 'x'));
  EXPECT_EQ(extractFile("in.zip", "new/dest"), 0);
  EXPECT_TRUE(box.exists("new/dest"));
}

TEST_F(ExtractArchiveTest, DamagedEntryKeepsTheEntriesBeforeIt) {
  zipforge::Archive zip = threeFiles();
  zip.add("four.txt", "4");
  // Only the local header of three.txt changes, so it no longer matches its central record. The
  // run ends there: four.txt is intact but comes later and is not written.
  zip.entries[2].local.method = 12;
  EXPECT_EQ(extract(zip), 0);
  EXPECT_EQ(box.tree(), (std::vector<std::string>{"dest/", "dest/one.txt", "dest/two.txt",
                                                  "in.zip"}));
  EXPECT_EQ(box.read("dest/two.txt"), "22");
}

// A failing disk, through the fault-injecting port: each failure is a result,
// and attribute resets that fail are ignored.
TEST_F(ExtractArchiveTest, FailingDiskCallsGiveResults) {
  const struct {
    const char* label;
    port::CallKind kind;
    // Which call of this kind fails, counted from 1. With fromThenOn set, that call and all later
    // ones fail.
    std::uint32_t nth;
    bool fromThenOn;
    std::int32_t result;
    ExtractFailure failure;
  } cases[] = {
      {"destination cannot be created", port::CallKind::kCreateDirectory, 1, false, 0,
       ExtractFailure::kDirectoryNotMade},
      {"archive cannot be opened for the test", port::CallKind::kOpenForRead, 1, false, 0,
       ExtractFailure::kArchiveUnreadable},
      {"archive cannot be read for the test", port::CallKind::kRead, 1, false, 0,
       ExtractFailure::kArchiveUnreadable},
      {"disk full while writing", port::CallKind::kWrite, 1, false, 0,
       ExtractFailure::kEntryNotExtracted},
      {"attributes cannot be set", port::CallKind::kSetAttributes, 1, true, 1,
       ExtractFailure::kNone},
  };
  box.write("in.zip", threeFiles().build());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The row's index, found by pointer difference, gives out-0 to out-4. A new destination per
    // row means that the folder has to be created each time; taking `c` by reference is what makes
    // the subtraction valid.
    const std::string destination = std::string("out-") + std::to_string(&c - cases);
    // A new fault port per row, so neither a planned failure nor open handles carry over to the
    // next.
    port::FaultPort failing(port::current());
    if (c.fromThenOn) {
      failing.failFrom(c.kind, c.nth);
    } else {
      failing.failCall(c.kind, c.nth);
    }
    ExtractReport report;
    {
      const port::ScopedPortOverride use(failing);
      EXPECT_EQ(extractFile("in.zip", destination, &report), c.result);
    }
    EXPECT_EQ(report.failure, c.failure);
    // The system error is compared only where a failing port call ends the run directly. A failed
    // write surfaces through the reader as kEntryNotExtracted, and for that row just the failure
    // kind is checked.
    if (c.failure != ExtractFailure::kNone && c.failure != ExtractFailure::kEntryNotExtracted) {
      EXPECT_EQ(report.systemError, port::FaultPort::defaultError(c.kind)) << "the OS error";
    }
    EXPECT_EQ(failing.openHandleCount(), 0u);
  }
}

// ---- Paths -----------------------------------------------------------------------

TEST_F(ExtractArchiveTest, DestinationWithOrWithoutTrailingSeparator) {
  zipforge::Archive zip;
  zip.addDirectory("docs/");
  zip.add("docs/a.txt", "text", zipforge::kDeflated);
  // The second pass writes over the files of the first, so it also covers extraction into folders
  // that already exist.
  for (const char* destination : {"out", "out/"}) {
    SCOPED_TRACE(destination);
    EXPECT_EQ(extract(zip, destination), 1);
    EXPECT_EQ(box.read("out/docs/a.txt"), "text");
  }
}

TEST_F(ExtractArchiveTest, NestedMissingDestinationIsCreatedAsATree) {
  EXPECT_EQ(extract(threeFiles(), "New/Sub/"), 1);
  // The tree is listed by name, not in archive order: three.txt comes before two.txt, and the
  // capital N before the i of in.zip.
  EXPECT_EQ(box.tree(), (std::vector<std::string>{"New/", "New/Sub/", "New/Sub/one.txt",
                                                  "New/Sub/three.txt", "New/Sub/two.txt",
                                                  "in.zip"}));
}

// 0x81 0x5C is one double-byte character of code page 936 whose trail byte is
// the value of '\'; neither in the destination nor in a directory entry is it
// a separator.
TEST_F(ExtractArchiveTest, TrailByteOfADoubleByteCharacterIsNoSeparator) {
  const std::string wide = "\x81\x5C";
  zipforge::Archive zip;
  zip.addDirectory("d" + wide + "/" + wide + "x/");
  zip.add("d" + wide + "/" + wide + "x/f.txt", "f");
  ASSERT_EQ(extract(zip, "to" + wide), 1);
  EXPECT_EQ(box.read("to" + wide + "/d" + wide + "/" + wide + "x/f.txt"), "f");
  // If the byte 5C were split off as a separator, the lead byte alone would end a folder name and
  // "to\x81" would exist. The next line checks the same for the directory entry.
  EXPECT_FALSE(box.exists("to\x81"));
  EXPECT_FALSE(box.exists("to" + wide + "/d\x81"));
}

// Below a relative destination the reader makes the missing directories of a
// file entry's path. A double-byte character whose trail byte is '.' or ':'
// is one character there: no part of a "..\" climb, nor a drive's colon.
// (The name "\x81../sub" itself, whose last '.' Windows would drop, is
// refused before the reader sees it; its reading is the reader's test.)
TEST_F(ExtractArchiveTest, RelativeDestinationTakesTrailBytesLikeADotOrAColonAsCharacters) {
  const struct {
    const char* destination;
    const char* entry;
    const char* written;
  } cases[] = {
      {"out", "\x81.x/sub/f.txt", "out/\x81.x/sub/f.txt"},  // 81 2E: no '.' of its own
      {"\x81:out", "sub/f.txt", "\x81:out/sub/f.txt"},       // 81 3A: no drive
  };
  const reader_test::ScopedCurrentDirectory inBox(box.nativePath(""));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    zipforge::Archive zip;
    zip.add(c.entry, "f");
    box.write("in.zip", zip.build());
    const std::int32_t result = zip_component::extractArchive(
        host, kSetupZipComponent, box.path("in.zip").c_str(), c.destination);
#ifdef _WIN32
    // No character of code page 936 has such a trail byte: Windows names the
    // pair '?', which no file name may hold, so the system refuses the path.
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(box.exists(c.written));
#else
    EXPECT_EQ(result, 1);
    EXPECT_EQ(box.read(c.written), "f");
#endif
  }
}

// Every name is checked before the first entry is written: an archive with
// one name that would leave the destination, or that Windows cannot keep
// as it stands, writes nothing at all.
TEST_F(ExtractArchiveTest, RefusedNamesWriteNothingAtAll) {
  const struct {
    const char* name;
    ExtractFailure refusal;
    const char* earlier = "";  // the entry Windows takes it for
  } cases[] = {
      {"../x.dll", ExtractFailure::kClimbingName},  {"..\\x.dll", ExtractFailure::kClimbingName},
      {"\\x.dll", ExtractFailure::kAbsoluteName},  {"/x.dll", ExtractFailure::kAbsoluteName},
      {"C:x.dll", ExtractFailure::kDriveName},      {"a/../../x", ExtractFailure::kClimbingName},
      {"a/..", ExtractFailure::kClimbingName},      {"a/nul.txt", ExtractFailure::kDeviceName},
      {"readme.txt.", ExtractFailure::kTrailingDotOrSpace},
      {"notes ", ExtractFailure::kTrailingDotOrSpace},
      {"a./x", ExtractFailure::kTrailingDotOrSpace},
      {"Setup.zip", ExtractFailure::kArchiveFileName},
      {"setup.ZIP", ExtractFailure::kArchiveFileName},
      {"Setup.zip/x", ExtractFailure::kArchiveFileName},
      {"BEFORE.txt", ExtractFailure::kNamesTakenAsOne, "before.txt"},
      {"A/", ExtractFailure::kNamesTakenAsOne, "a/"},
      // Full-width letters have a case too: \xA3\xC1 is A, \xA3\xE1 a.
      {"a/\xA3\xC1", ExtractFailure::kNamesTakenAsOne, "a/\xA3\xE1"},
  };
  for (const auto& [refused, refusal, earlier] : cases) {
    SCOPED_TRACE(refused);
    Sandbox fresh;
    zipforge::Archive zip;
    zip.add("before.txt", "b");
    zip.addDirectory("a/");
    zip.add("a/\xA3\xE1", "full-width a");
    zip.add(refused, "payload");
    zip.add("after.txt", "a");
    fresh.write("in.zip", zip.build());
    RecordingComponentHost watcher;
    ExtractReport report;
    EXPECT_EQ(zip_component::extractArchive(watcher, kSetupZipComponent, fresh.path("in.zip").c_str(),
                                            fresh.path("dest").c_str(), &report),
              0);
    EXPECT_EQ(watcher.percentages, (Percentages{100}));
    EXPECT_EQ(report.failure, refusal);
    EXPECT_EQ(report.entryIndex, 3);
    EXPECT_EQ(report.entryName, refused);
    EXPECT_EQ(report.path, earlier);
    EXPECT_EQ(fresh.tree(), (std::vector<std::string>{"dest/", "in.zip"}));
    EXPECT_FALSE(port::current().pathExists("\\x.dll"));  // the drive root
    EXPECT_FALSE(port::current().pathExists("C:x.dll"));   // drive C:'s current folder
  }
  // Only at the root: deeper down Setup.zip is an ordinary name.
  for (const char* kept : {"a/Setup.zip", "Setup.zip2", "Setup.zi"}) {
    SCOPED_TRACE(kept);
    Sandbox fresh;
    zipforge::Archive zip;
    zip.addDirectory("a/");
    zip.add(kept, "kept");
    fresh.write("in.zip", zip.build());
    RecordingComponentHost watcher;
    EXPECT_EQ(zip_component::extractArchive(watcher, kSetupZipComponent, fresh.path("in.zip").c_str(),
                                            fresh.path("dest").c_str()),
              1);
    EXPECT_EQ(fresh.read(std::string("dest/") + kept), "kept");
  }
}

// ---- Links ----------------------------------------------------------------------------

// What a link may lead the run into: a folder elsewhere with a read-only file.
struct Elsewhere {
  Sandbox place;
  Elsewhere() {
    place.write("kept/notes.txt", "not the archive's");
    // Set after the file is written, as a read-only file could not be filled. It serves as a trap:
    // resetting attributes through a link would make the file writable.
    EXPECT_TRUE(port::current().setAttributes(place.path("kept/notes.txt").c_str(),
                                              port::kAttrReadOnly));
  }
  std::map<std::string, std::string> contents() const {
    return testing_support::walkTree(place.nativePath("kept"));
  }
};

// A folder or file on an entry's way that exists as a link is refused like a
// refused name: result 0 at that entry, nothing written through the link,
// the entries before it kept. Real links where the system makes them.
TEST_F(ExtractArchiveTest, NothingIsWrittenThroughALinkBelowTheDestination) {
  const struct {
    const char* label;
    const char* link;    // below the sandbox, to Elsewhere's "kept" folder or file
    bool toFolder;
    std::vector<const char*> names;  // after before.txt
    // Index in the archive, with before.txt as 0. For "a linked folder deeper down", a/ is 1 and
    // a/sub/ is 2, which is where the link is met.
    std::int32_t refusedAt;
  } cases[] = {
      {"a directory entry that is a folder link", "dest/a", true, {"a/", "a/b.txt"}, 1},
      {"a file entry in a linked folder, no directory entry", "dest/a", true, {"a/notes.txt"}, 1},
      {"a linked folder deeper down", "dest/a/sub", true, {"a/", "a/sub/", "a/sub/notes.txt"}, 2},
      {"a file entry that is a file link", "dest/notes.txt", false, {"notes.txt"}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Elsewhere elsewhere;
    const auto before = elsewhere.contents();
    Sandbox fresh;
    // The old file is there beforehand so that extracting "new" over it changes the content but
    // not the list of names; the tree can then be compared as a whole.
    fresh.write("dest/before.txt", "old");
    // Makes the folders above the link but not the link itself, whose name must still be free.
    std::filesystem::create_directories(std::filesystem::path(fresh.nativePath(c.link)).parent_path());
    const std::string target = elsewhere.place.nativePath(c.toFolder ? "kept" : "kept/notes.txt");
    if (!testing_support::plantLink(fresh.nativePath(c.link), target, c.toFolder)) {
      // Ends the whole test, not just this row.
      GTEST_SKIP() << "no symbolic link can be made here (the fault port's links are tested below)";
    }
    zipforge::Archive zip;
    zip.add("before.txt", "new");
    for (const char* name : c.names) {
      if (std::string(name).back() == '/') {
        zip.addDirectory(name);
      } else {
        zip.add(name, "the archive's", zipforge::kDeflated);
      }
    }
    fresh.write("in.zip", zip.build());
    // Taken after the link and in.zip are in place, so an equal tree after the run means that no
    // name was added or lost.
    const auto planted = fresh.tree();
    RecordingComponentHost watcher;
    ExtractReport report;
    EXPECT_EQ(zip_component::extractArchive(watcher, kSetupZipComponent, fresh.path("in.zip").c_str(),
                                            fresh.path("dest").c_str(), &report),
              0);
    // The rows extract different numbers of entries before the refusal, so just the closing event
    // is compared.
    EXPECT_EQ(watcher.percentages.back(), 100);
    EXPECT_EQ(report.failure, ExtractFailure::kLinkInTheWay);
    EXPECT_EQ(report.entryIndex, c.refusedAt);
    // The report names the link itself, not the entry's target: for a/notes.txt below a linked
    // folder it is dest/a.
    EXPECT_EQ(report.path, fresh.path(c.link));
    EXPECT_EQ(fresh.read("dest/before.txt"), "new");
    EXPECT_EQ(fresh.tree(), planted);
    EXPECT_EQ(elsewhere.contents(), before);
    EXPECT_FALSE(elsewhere.place.isWritable("kept/notes.txt"));  // no attribute reset through it
  }
}

// The same refusals with links faked by the fault port over plain folders
// and files, on every build; the destination itself may be a link.
TEST_F(ExtractArchiveTest, LinksFakedByTheFaultPortAreRefusedBelowTheDestinationOnly) {
  const struct {
    const char* label;
    // A plain folder or file that the fault port then presents as a link.
    const char* marked;  // relative to the sandbox
    std::int32_t result;
    std::vector<std::string> tree;
  } cases[] = {
      {"a folder", "dest/a", 0, {"dest/", "dest/a/", "dest/a/old.txt", "in.zip"}},
      {"a file", "dest/a/old.txt", 0, {"dest/", "dest/a/", "dest/a/old.txt", "in.zip"}},
      {"the destination, the caller's choice", "dest", 1,
       {"dest/", "dest/a/", "dest/a/new.txt", "dest/a/old.txt", "in.zip"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Sandbox fresh;
    fresh.write("dest/a/old.txt", "old");
    zipforge::Archive zip;
    zip.addDirectory("a/");
    zip.add("a/old.txt", "replaced");
    zip.add("a/new.txt", "new");
    fresh.write("in.zip", zip.build());
    port::FaultPort faking(port::current());
    // The mark exists in this port object alone, so the checks after the override see the ordinary
    // folder and file.
    faking.markLink(fresh.path(c.marked));
    std::int32_t result;
    ExtractReport report;
    {
      const port::ScopedPortOverride use(faking);
      RecordingComponentHost watcher;
      result = zip_component::extractArchive(watcher, kSetupZipComponent, fresh.path("in.zip").c_str(),
                                             fresh.path("dest").c_str(), &report);
    }
    EXPECT_EQ(result, c.result);
    if (c.result == 0) {
      EXPECT_EQ(report.failure, ExtractFailure::kLinkInTheWay);
      EXPECT_EQ(report.path, fresh.path(c.marked));
    }
    EXPECT_EQ(fresh.tree(), c.tree);
    // Marking dest/a stops the run at entry 0 and marking the file stops it at entry 1. Both come
    // before old.txt is replaced, so its old content survives; with the destination marked, all
    // three entries are extracted.
    EXPECT_EQ(fresh.read("dest/a/old.txt"), c.result == 1 ? "replaced" : "old");
    EXPECT_EQ(faking.openHandleCount(), 0u);
  }
}

// ---- Attributes and times ----------------------------------------------------------

TEST_F(ExtractArchiveTest, ReadOnlyFileIsReplacedAndEveryFileEndsWritable) {
  box.write("dest/old.txt", "old");
  // Without this attribute the test would not show that the run clears it before writing.
  ASSERT_TRUE(port::current().setAttributes(box.path("dest/old.txt").c_str(),
                                            port::kAttrReadOnly));
  zipforge::Archive zip;
  zip.add("old.txt", "new").externalAttributes = 0x21;  // DOS read-only and archive
  zip.add("fresh.txt", "fresh", zipforge::kDeflated);   // DOS archive: read-only as mapped
  ASSERT_EQ(extract(zip), 1);
  for (const char* name : {"dest/old.txt", "dest/fresh.txt"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(box.isWritable(name));
    // Neither entry sets a time, so both files must carry the forge's default.
    EXPECT_EQ(box.modifiedAt(name), kForgeTime);
  }
  EXPECT_EQ(box.read("dest/old.txt"), "new");
}

// ---- Notifications and the stop request ------------------------------------------

TEST_F(ExtractArchiveTest, HandlerReturningFalseStopsAfterTheFirstEntry) {
  // A stop is not a failure: the result is still 1, but the closing 100 is missing because the run
  // did not reach its end.
  host.handler = [](int, std::int32_t) { return std::optional<bool>(false); };
  EXPECT_EQ(extract(threeFiles()), 1);
  EXPECT_EQ(host.percentages, Percentages{0});
  EXPECT_EQ(box.tree(), (std::vector<std::string>{"dest/", "dest/one.txt", "in.zip"}));
}

TEST_F(ExtractArchiveTest, HandlerReturningTrueOrNothingLetsTheRunGoOn) {
  // The two answers that are no stop request: an explicit true, and a handler that returned no
  // value.
  const std::optional<bool> answers[] = {true, std::nullopt};
  for (const std::optional<bool>& answer : answers) {
    RecordingComponentHost watcher;
    watcher.handler = [answer](int, std::int32_t) { return answer; };
    box.write("in.zip", threeFiles().build());
    EXPECT_EQ(zip_component::extractArchive(watcher, kSetupZipComponent, box.path("in.zip").c_str(),
                                    box.path("dest").c_str()),
              1);
    EXPECT_EQ(watcher.percentages, (Percentages{0, 33, 66, 100}));
  }
}

TEST_F(ExtractArchiveTest, AStopRequestToTheHostStopsAfterTheEntryItCameIn) {
  // With no handler bound, the stop can come only from the host's own request.
  host.handlerBound = false;
  host.stopAfter = 2;  // asked while the second entry is extracted
  EXPECT_EQ(extract(threeFiles()), 1);
  // The event after the second entry, 1 of 3, is still sent before the run stops, and no closing
  // 100 follows.
  EXPECT_EQ(host.percentages, (Percentages{0, 33}));
  EXPECT_EQ(box.tree(),
            (std::vector<std::string>{"dest/", "dest/one.txt", "dest/two.txt", "in.zip"}));
}

// The run does not depend on being able to report. three.txt is the last entry, so its content in
// both destinations shows that each run went through to the end.
TEST_F(ExtractArchiveTest, NoEventWithoutTheComponentOrItsWindow) {
  host.resolves = false;
  EXPECT_EQ(extract(threeFiles(), "a"), 1);
  host.resolves = true;
  host.windowAlive = false;
  EXPECT_EQ(extract(threeFiles(), "b"), 1);
  EXPECT_TRUE(host.percentages.empty());
  EXPECT_EQ(box.read("a/three.txt"), "333");
  EXPECT_EQ(box.read("b/three.txt"), "333");
}

TEST_F(ExtractArchiveTest, StopIsIgnoredWhenTheHandlerClosedTheWindow) {
  host.handler = [this](int, std::int32_t) {
    // The window goes away while the first event is being handled. That event is recorded, the
    // later ones are not sent, and the false returned with it no longer counts.
    host.windowAlive = false;
    return std::optional<bool>(false);
  };
  EXPECT_EQ(extract(threeFiles()), 1);
  EXPECT_EQ(host.percentages, Percentages{0});
  EXPECT_EQ(box.read("dest/three.txt"), "333");
}

TEST_F(ExtractArchiveTest, UnboundEventLetsTheRunGoOn) {
  host.handlerBound = false;
  EXPECT_EQ(extract(threeFiles()), 1);
  EXPECT_EQ(host.percentages, (Percentages{0, 33, 66, 100}));
}

TEST_F(ExtractArchiveTest, PercentagesOf527Entries) {
  zipforge::Archive zip;
  for (int i = 0; i < 527; ++i) zip.add(std::to_string(i) + ".txt", "");
  ASSERT_EQ(extract(zip), 1);
  // An event for each of the 527 entries and the closing one. It is an ASSERT because the lines
  // below index into the list.
  ASSERT_EQ(host.percentages.size(), 528u);
  // After entry 5 the share is 5 / 527, or 0.94 percent, cut to 0; entry 6 gives 1.13 and the
  // first 1. Entry 526, the last, gives 99.81 and so 99.
  EXPECT_EQ(Percentages(host.percentages.begin(), host.percentages.begin() + 7),
            (Percentages{0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(host.percentages[526], 99);
  EXPECT_EQ(host.percentages[527], 100);
}

struct PercentageCase {
  std::int32_t current, total, percentage;
};

// The quotient is formed first and then multiplied by 100, with the fraction cut off. Integer
// arithmetic or rounding would turn the 28 of the first case into 29, so a change of the formula
// shows up here.
TEST(ExtractPercentageTest, TruncatesTheDoubleQuotient) {
  const PercentageCase cases[] = {
      {29, 100, 28},  // 29 / 100 * 100 is 28.999999999999996
      {5, 527, 0},   {6, 527, 1},   {526, 527, 99}, {527, 527, 100},
      {0, 0, 0},     {3, 0, 0},      // nothing counted: 0, not a division by zero
  };
  for (const PercentageCase& c : cases) {
    EXPECT_EQ(zip_component::extractPercentage(c.current, c.total), c.percentage)
        << c.current << " of " << c.total;
  }
}

}  // namespace
