// pack's tree scan: a maker's tree becomes entries with each directory
// before its contents and code page 936 names, packs into an archive that
// passes the check and reads back; trees that cannot be carried are refused
// with a line naming the file.
#include "maker/archive/product_tree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <string>
#include <vector>

#include "maker/archive/archive_check.h"
#include "maker/files/file_bytes.h"
#include "support/scratch_dir.h"
#include "unzip/archive.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchDir;

// Writes `content` to `relative` (UTF-8, '/' separated) below the directory.
void put(const ScratchDir& dir, const std::string& relative, const std::string& content) {
  // u8path reads both parts as UTF-8 on every platform. On Windows a plain char string would be
  // taken in the system's code page and the Chinese names would come out wrong.
  const fs::path path = fs::u8path(dir.path()) / fs::u8path(relative);
  // An output stream does not create missing directories, so they have to exist before the file is
  // opened.
  fs::create_directories(path.parent_path());
  // Binary mode keeps a newline from growing on Windows, so the file has exactly content.size()
  // bytes. The temporary stream closes at the end of the statement, which puts the bytes in the
  // file before a scan reads it.
  std::ofstream(path, std::ios::binary) << content;
}

// Keeps the items' order, so comparing the result checks the order of entries as well as their
// names.
std::vector<std::string> namesOf(const std::vector<maker::ArchiveItem>& items) {
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item.name);
  return names;
}

TEST(ProductTree, DirectoriesComeBeforeTheirContentsAndNamesAreCodePage936) {
  ScratchDir dir;
  put(dir, "Bin/Kelvoro.exe", "MZ program");
  put(dir, "Bin/plugins/a.dll", "plugin");
  put(dir, "数据/说明 v2.txt", "notes");  // a space and four characters outside ASCII
  put(dir, "readme.txt", "read me");
  std::vector<maker::ArchiveItem> items;
  std::vector<std::string> problems;
  // The text after << is evaluated only when the assertion fails, so front() relies on a failed
  // scan having left at least one problem.
  ASSERT_TRUE(maker::scanProductTree(dir.path(), &items, &problems)) << problems.front();
  // A directory's files come before its subdirectories: readme.txt precedes Bin/, and
  // Bin/Kelvoro.exe precedes Bin/plugins/. The notes file is last, at index 6, which the reading
  // back below uses.
  const std::vector<std::string> expected = {
      "readme.txt", "Bin/", "Bin/Kelvoro.exe", "Bin/plugins/", "Bin/plugins/a.dll",
      "\xCA\xFD\xBE\xDD/",                                 // "数据/"
      "\xCA\xFD\xBE\xDD/\xCB\xB5\xC3\xF7 v2.txt",         // "数据/说明 v2.txt"
  };
  EXPECT_EQ(expected, namesOf(items));

  // The archive goes to a directory of its own, so it never becomes part of the tree being packed.
  ScratchDir out;
  const std::string archivePath = out.child("product.zip");
  std::string error, archive;
  ASSERT_TRUE(maker::buildArchive(archivePath.c_str(), items, {}, &error)) << error;
  ASSERT_TRUE(maker::readFileBytes(archivePath, &archive, &error)) << error;
  const std::vector<std::string> failures = maker::checkProductArchive(
      reinterpret_cast<const std::uint8_t*>(archive.data()), archive.size());
  // front() is reached only when the list is not empty, since a passing expectation does not
  // evaluate its message.
  EXPECT_TRUE(failures.empty()) << failures.front();

  unzip::ArchiveHandle* handle = unzip::archiveOpen(archivePath.c_str(), 0, unzip::KIND_FILE_NAME);
  ASSERT_NE(nullptr, handle);
  unzip::ArchiveEntry entry{};
  // Index 6 counts from 0 and is the last of the seven expected names. The name comes back in code
  // page 936 bytes, not in the UTF-8 used to create the file.
  ASSERT_EQ(unzip::ARC_OK, unzip::archiveGetEntry(handle, 6, &entry));
  EXPECT_STREQ(expected[6].c_str(), entry.name);
  // The zero fill supplies the terminator that the string comparison needs after the 5 bytes of
  // "notes".
  char content[16] = {};
  // The expected result is ARC_MORE_DATA although the 16-byte buffer has room for the whole file,
  // so a caller must not take that value for a failure.
  EXPECT_EQ(unzip::ARC_MORE_DATA,
            unzip::archiveExtractEntry(handle, 6, content, sizeof content, unzip::KIND_MEMORY));
  EXPECT_STREQ("notes", content);
  unzip::archiveClose(handle);
}

TEST(ProductTree, AFileGoneOrResizedSinceTheScanIsReportedWithItsPath) {
  ScratchDir dir;
  put(dir, "Bin/Kelvoro.exe", "MZ program");
  put(dir, "readme.txt", "read me");
  std::vector<maker::ArchiveItem> items;
  std::vector<std::string> problems;
  ASSERT_TRUE(maker::scanProductTree(dir.path(), &items, &problems));
  // The rest of the test works on items[0], so its name is pinned first; a change in the scan's
  // order stops the test here.
  ASSERT_EQ("readme.txt", items[0].name);
  // An item keeps a way to read its file, not the bytes, so removing the file after the scan makes
  // the later read fail.
  fs::remove(fs::u8path(dir.path()) / "readme.txt");
  std::string content, error;
  EXPECT_FALSE(maker::wholeContent(items[0].content, &content, &error));
  EXPECT_NE(std::string::npos, error.find("cannot read ")) << error;
  EXPECT_NE(std::string::npos, error.find("readme.txt: ")) << error;
  // The system's own text for ENOENT is looked up instead of written out, because its wording
  // differs between platforms.
  EXPECT_NE(std::string::npos, error.find(std::generic_category().message(ENOENT))) << error;

  // A file whose size is not the scan's any more is refused too.
  put(dir, "readme.txt", "read me, longer now");
  // The item still carries the size from the scan: "read me" is 7 bytes and the new content 19,
  // and the message has to give both.
  EXPECT_FALSE(maker::wholeContent(items[0].content, &content, &error));
  EXPECT_NE(std::string::npos,
            error.find("readme.txt changed while it was packed: it had 7 bytes, 19 were read"))
      << error;
}

TEST(ProductTree, TreesTheSetupCannotCarryAreRefusedNamingTheFile) {
  struct Case {
    const char* label;
    std::vector<std::pair<std::string, std::string>> files;  // besides Bin/Kelvoro.exe
    // False only where the missing program is the point. In the other cases its absence would be a
    // second problem and upset the count of one.
    bool withProgram;
    const char* expected;
  };
  // A vector and not an array, so that the cases for other systems can be appended below.
  std::vector<Case> cases = {
      {"no Bin/Kelvoro.exe", {{"Bin/other.exe", "x"}}, false, "Bin/Kelvoro.exe: missing"},
      {"a name without a code page 936 form", {{"Docs/\xF0\x9F\x98\x80.txt", "x"}}, true,
       "Docs/\xF0\x9F\x98\x80.txt: the name has no code page 936 (GBK) form"},
      {"an empty file", {{"Docs/empty.txt", ""}}, true, "Docs/empty.txt: is empty"},
  };
#ifndef _WIN32
  // Windows file systems cannot hold these trees at all.
  cases.push_back({"names that differ only in case", {{"Docs/Read.txt", "a"}, {"Docs/READ.txt", "b"}},
                   true, "Docs/Read.txt: differs only in case from Docs/READ.txt"});
  cases.push_back({"a colon", {{"Docs/a:b.txt", "x"}}, true, "Docs/a:b.txt: the name has a colon"});
  // The name's trailing space shows in the expected message, just before the colon.
  cases.push_back({"a trailing space", {{"Docs/notes ", "x"}}, true,
                   "Docs/notes : a part of the name ends with a dot or a space"});
  cases.push_back({"the setup's archive file", {{"Setup.zip", "x"}}, true,
                   "Setup.zip: the name begins with Setup.zip"});
#endif
  for (const Case& c : cases) {
    // Each case gets an empty directory, so files from an earlier one cannot add problems.
    ScratchDir dir;
    if (c.withProgram) put(dir, "Bin/Kelvoro.exe", "MZ");
    for (const auto& [name, content] : c.files) put(dir, name, content);
    std::vector<maker::ArchiveItem> items;
    std::vector<std::string> problems;
    EXPECT_FALSE(maker::scanProductTree(dir.path(), &items, &problems)) << c.label;
    // Fatal because problems[0] is read next. It also ends the whole test, so the cases after a
    // wrong count do not run.
    ASSERT_EQ(1u, problems.size()) << c.label;
    EXPECT_NE(std::string::npos, problems[0].find(c.expected)) << c.label << ": " << problems[0];
  }
}

}  // namespace
