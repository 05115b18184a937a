// The install record read back and refused when damaged, and the removal
// of what it lists: exactly the listed files and the shortcut, the listed
// directories left empty, nothing a user put there, nothing through a
// link.
#include "platform/removal.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/install_record.h"
#include "platform/whole_file.h"
#include "port/port.h"
#include "support/plant_link.h"
#include "support/scratch_dir.h"
#include "support/tree_walk.h"
#include "unzip/crc32.h"

namespace {

using platform::InstallRecord;
using platform::RecordRead;
using testing_support::ScratchDir;

// Checks the install record and the removal that follows from it. Record tests turn atlas() into
// bytes with installRecordBytes, alter them and hand them to parseInstallRecord, whose result
// tells a good record from a damaged or a newer one. Removal tests lay out real files in scratch
// folders, run removeInstalled with a record and compare what is left on disk with what should be.
// put() writes those files; its ASSERT ends only put() itself, so a failed write is reported while
// the calling test runs on.
void put(const std::string& path, const std::string& bytes) {
  std::uint32_t error = 0;
  ASSERT_TRUE(platform::writeWholeFile(path, bytes, &error)) << path << ": " << error;
}

// The shortcut is a full path, while files and directories are relative to the install folder. In
// code page 936 the byte 0xD7 is a lead byte, so the 0x5C after it is the second half of a
// character and no separator; code that splits these names byte by byte would see a folder that is
// not there.
InstallRecord atlas() {
  InstallRecord record;
  record.id = "Atlas";
  record.version = "2.3.0";
  record.scope = "machine";
  record.shortcut = "C:\\Users\\u\\Desktop\\Atlas.lnk";
  record.files = {"Setup.zip", "Bin\\Atlas.exe", "Bin\\\xD7\\\xC0.dll", "readme.txt"};
  record.directories = {"Bin", "Bin\\\xD7\\", "Data"};
  return record;
}

TEST(InstallRecord, ReadsBackWhatWasWrittenAndRefusesDamage) {
  const std::string bytes = platform::installRecordBytes(atlas());
  InstallRecord read;
  ASSERT_EQ(platform::parseInstallRecord(bytes, &read), RecordRead::kRead);
  EXPECT_EQ(read.id, "Atlas");
  EXPECT_EQ(read.version, "2.3.0");
  EXPECT_EQ(read.scope, "machine");
  EXPECT_EQ(read.shortcut, atlas().shortcut);
  EXPECT_EQ(read.files, atlas().files);
  EXPECT_EQ(read.directories, atlas().directories);

  // A record with nothing in it is still valid. `read` is reused on purpose: it holds four file
  // names from the first parse, so an empty list afterwards shows that parsing replaces old
  // content instead of adding to it.
  InstallRecord empty;
  ASSERT_EQ(platform::parseInstallRecord(platform::installRecordBytes(empty), &read), RecordRead::kRead);
  EXPECT_TRUE(read.files.empty());

  std::string flipped = bytes;
  // One bit changes and the size stays the same, so this case cannot be refused for its total
  // length alone.
  flipped[30] = static_cast<char>(flipped[30] ^ 1);
  struct Case {
    const char* label;
    std::string bytes;
  };
  // The last four bytes are the checksum, so "cut short" loses a part of it and "a byte more"
  // moves its place. "another tag" swaps only the first byte and keeps the size.
  const Case cases[] = {
      {"a byte changed", flipped},
      {"cut short", bytes.substr(0, bytes.size() - 1)},
      {"a byte more", bytes + '\0'},
      {"empty", ""},
      {"another tag", "X" + bytes.substr(1)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::parseInstallRecord(c.bytes, &read), RecordRead::kDamaged) << c.label;
  }
  // A record whose checksum holds but whose names leave the install folder
  // (written by anybody who may write there) is refused as well.
  for (const char* name : {"..\\..\\Windows\\system32\\a.dll", "C:\\boot.ini", "\\x.dll", ""}) {
    // The bad name goes in behind four good ones, so the check has to reach the end of the list.
    // The names climb out with "..", start at a drive, start at a root, or are empty and name no
    // entry at all.
    InstallRecord outside = atlas();
    outside.files.push_back(name);
    EXPECT_EQ(platform::parseInstallRecord(platform::installRecordBytes(outside), &read), RecordRead::kDamaged)
        << name;
    // Starts again from a good record; with the bad file name still in it, the refusal would say
    // nothing about the check on directories.
    outside = atlas();
    outside.directories.push_back(name);
    EXPECT_EQ(platform::parseInstallRecord(platform::installRecordBytes(outside), &read), RecordRead::kDamaged)
        << name << " as a directory";
  }
}

TEST(InstallRecord, ALaterLayoutIsToldFromDamage) {
  std::string bytes = platform::installRecordBytes(atlas());
  // Byte 8 belongs to the layout version. The size and all other bytes stay as they were written.
  bytes[8] = 2;
  // Whole again: the checksum covers the version field too.
  const std::string body = bytes.substr(0, bytes.size() - 4);
  // The sum runs over everything but the four checksum bytes at the end, starting from 0.
  const std::uint32_t crc = unzip::entryCrc(0, reinterpret_cast<const std::uint8_t*>(body.data()),
                                            static_cast<std::uint32_t>(body.size()));
  std::string later = body;
  // The checksum is stored lowest byte first: 0x11223344 would be appended as 44 33 22 11. With a
  // matching sum, the version is the one thing left that can decide the result.
  for (int shift = 0; shift < 32; shift += 8) later.push_back(static_cast<char>((crc >> shift) & 0xFF));
  InstallRecord read;
  EXPECT_EQ(platform::parseInstallRecord(later, &read), RecordRead::kNewer);
}

TEST(Removal, TakesExactlyWhatTheRecordListsAndLeavesTheUsersFiles) {
  ScratchDir install, desktop;
  port::Port& os = port::current();
  // The folder is handed to removeInstalled with its trailing separator, as in the other removal
  // tests.
  const std::string base = install.path() + "\\";
  ASSERT_TRUE(os.createDirectory(install.child("Bin").c_str()));
  ASSERT_TRUE(os.createDirectory(install.child("Data").c_str()));
  ASSERT_TRUE(os.createDirectory(install.child("Logs").c_str()));
  put(install.child("Bin\\Atlas.exe"), "program");
  put(install.child("readme.txt"), "changed by the user since");
  // deleteFile refuses a read-only file, so the removal has to deal with the attribute before this
  // one can go. The changed content makes no difference: files are taken by name.
  os.setAttributes(install.child("readme.txt").c_str(), port::kAttrReadOnly);
  put(install.child("Data\\mine.txt"), "the user's");
  put(install.child("Logs\\today.log"), "the user's too");
  put(install.child("notes.txt"), "the user's");
  put(desktop.child("Atlas.lnk"), "shortcut");
  InstallRecord record = atlas();
  record.shortcut = desktop.child("Atlas.lnk");
  record.directories.push_back("Logs");  // listed, but it holds a user's file

  // The result lists the paths that could not be removed. Data and Logs stay because they still
  // hold files, and that does not count as a failure either.
  EXPECT_EQ(platform::removeInstalled(base, record), std::vector<std::string>{})
      << "Setup.zip and the other listed files that are not there are no failure";
  // walkTree gives a folder as its name with a slash and an empty value, a file as its name with
  // its content. Bin is missing here because deleting Atlas.exe emptied it, which works only if
  // files go before their folders.
  const std::map<std::string, std::string> left = {
      {"Data/", ""}, {"Data/mine.txt", "the user's"}, {"Logs/", ""},
      {"Logs/today.log", "the user's too"}, {"notes.txt", "the user's"}};
  EXPECT_EQ(testing_support::walkTree(install.path()), left);
  // The shortcut lies outside the install folder and is found only through the record's full path.
  EXPECT_EQ(desktop.entryCount(), 0);
}

TEST(Removal, NeverDeletesThroughALink) {
  ScratchDir install, elsewhere;
  put(elsewhere.child("Atlas.exe"), "somebody else's");
  // The target folder holds a file of the listed name, so following the link for "Bin\Atlas.exe"
  // would delete somebody else's file.
  if (!testing_support::plantLink(install.nativeChild("Bin"), elsewhere.path(), true)) {
    GTEST_SKIP() << "no symbolic links here (Wine 8); the setup's end-to-end test covers it";
  }
  if (!testing_support::plantLink(install.nativeChild("readme.txt"), elsewhere.nativeChild("Atlas.exe"),
                                  false)) {
    GTEST_SKIP() << "no file links here";
  }
  // Taken after the links are planted and before the removal, so a difference later can only come
  // from the removal.
  const auto before = testing_support::walkTree(elsewhere.path());
  // Links that are left in place are not reported as failures.
  EXPECT_EQ(platform::removeInstalled(install.path() + "\\", atlas()), std::vector<std::string>{});
  EXPECT_EQ(testing_support::walkTree(elsewhere.path()), before);
  port::Port& os = port::current();
  EXPECT_TRUE(os.isLink(install.child("Bin").c_str())) << "the linked folder stays";
  EXPECT_TRUE(os.isLink(install.child("readme.txt").c_str())) << "the linked file stays";
}

#ifdef _WIN32
// POSIX deletes an open file; Windows keeps a file open without delete
// sharing where it is, as a running program's.
TEST(Removal, AFileInUseIsNamedAndTheRestGoes) {
  ScratchDir install;
  port::Port& os = port::current();
  ASSERT_TRUE(os.createDirectory(install.child("Bin").c_str()));
  put(install.child("Bin\\Atlas.exe"), "running");
  put(install.child("readme.txt"), "readme");
  // The handle must stay open across removeInstalled; it is what keeps Atlas.exe from being
  // deleted.
  const port::FileHandle held = os.openForRead(install.child("Bin\\Atlas.exe").c_str());
  ASSERT_NE(held, port::kInvalidHandle);
  // The failure is named by its full path, not by the relative name in the record. Bin stays too
  // but is not listed, and the check on readme.txt below shows that one failure does not stop the
  // rest.
  EXPECT_EQ(platform::removeInstalled(install.path() + "\\", atlas()),
            std::vector<std::string>{install.child("Bin\\Atlas.exe")});
  os.close(held);
  EXPECT_FALSE(os.pathExists(install.child("readme.txt").c_str()));
  EXPECT_TRUE(os.pathExists(install.child("Bin").c_str())) << "its folder is not empty";
}
#endif

}  // namespace
