// The install transaction's refusals and the places it never reaches
// through: a file to be replaced that another program holds open, a link
// planted inside the install directory, an undo folder that is a link, a
// product that would land in the undo folder, and the leftovers of an
// ended install of another product version. The failure table and the
// ended setups are in tests/unit/reliability/install_rollback_test.cc.
#include "platform/install_transaction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/undo_journal.h"
#include "platform/undo_leftovers.h"
#include "port/port.h"
#include "support/component_without_handler.h"
#include "support/plant_link.h"
#include "support/scratch_dir.h"
#include "support/tree_walk.h"
#include "support/zip_forge.h"
#include "zip_component/extract_operation.h"

namespace {

using platform::BeginFailure;
using testing_support::ScratchDir;

// A product archive wrapped as the byte block that begin() takes: four fixed bytes, the archive's
// length in four bytes, then the archive itself. Tests that need the bare archive again skip those
// first 8 bytes of block.
struct Product {
  std::vector<std::uint8_t> block;
  segment::ByteBlockView view{};

  explicit Product(const zipforge::Archive& zip) {
    const std::string bytes = zip.build();
    block = {1, 0, 0, 0};
    // The length goes in low byte first: 0x0134 becomes 34 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
      block.push_back(static_cast<std::uint8_t>(bytes.size() >> shift));
    }
    block.insert(block.end(), bytes.begin(), bytes.end());
    // Read only once the block is complete, since a later insert could move its storage.
    segment::readByteBlock(block.data(), &view);
  }
};

// The smallest product with both situations the tests need: a.txt, which usually meets an
// installed file of that name, and a file inside a folder.
zipforge::Archive dataProduct() {
  zipforge::Archive zip;
  zip.add("a.txt", "new a");
  zip.addDirectory("Data/");
  zip.add("Data/b.txt", "new b");
  return zip;
}

// The order of the replaced names matters: the copy of the first is the file "1" in the undo
// folder, that of the second "2", and so on.
platform::UndoJournal lists(std::vector<std::string> replaced, std::vector<std::string> created = {},
                            std::vector<std::string> directories = {}) {
  return {std::move(replaced), std::move(created), std::move(directories)};
}

// A failed ASSERT here leaves only this helper; the calling test records the failure and goes on.
void put(const std::string& path, const std::string& bytes) {
  port::Port& os = port::current();
  const port::FileHandle file = os.createForWrite(path.c_str(), port::kAttrNormal);
  ASSERT_NE(file, port::kInvalidHandle) << path;
  std::uint32_t written = 0;
  ASSERT_TRUE(os.write(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written));
  ASSERT_TRUE(os.close(file));
}

// Reads once, at most 256 bytes, so it suits only the short contents used here. A file that cannot
// be opened gives "<missing>", which differs from an empty file.
std::string readBack(const std::string& path) {
  port::Port& os = port::current();
  const port::FileHandle file = os.openForRead(path.c_str());
  if (file == port::kInvalidHandle) return "<missing>";
  char bytes[256];
  std::uint32_t got = 0;
  os.read(file, bytes, sizeof bytes, &got);
  os.close(file);
  return std::string(bytes, got);
}

// The target directory is passed with its trailing backslash, as it is to begin().
std::int32_t unpack(const ScratchDir& install, const std::string& archive) {
  testing_support::ComponentWithoutHandler host;
  return zip_component::extractArchive(host, testing_support::kSetupZipComponent,
                                       archive.c_str(), (install.path() + "\\").c_str());
}

#ifdef _WIN32
// POSIX shares everything; Windows keeps a file open without delete
// sharing where it is.
TEST(InstallTransaction, AFileHeldOpenByAnotherProgramStopsTheBeginWithNothingChanged) {
  ScratchDir install;
  put(install.child("a.txt"), "old a");
  put(install.child("Setup.zip"), "old archive");
  const auto before = testing_support::snapshotTree(install.path());
  // The handle stays open across begin(), so moving a.txt aside meets a sharing violation.
  const port::FileHandle held = port::current().openForRead(install.child("a.txt").c_str());
  ASSERT_NE(held, port::kInvalidHandle);
  platform::InstallTransaction transaction;
  const platform::InstallBegin begun = transaction.begin(
      install.path() + "\\", install.child("Setup.zip"), Product(dataProduct()).view);
  // Closed before the checks, so the handle no longer affects the tree when the second snapshot is
  // taken.
  port::current().close(held);
  EXPECT_EQ(begun.failure, BeginFailure::kNotMovedAside);
  EXPECT_EQ(begun.path, install.child("a.txt"));
  EXPECT_EQ(begun.systemError, port::kErrorSharingViolation);
  // Empty because no file moved aside was left without being put back.
  EXPECT_TRUE(begun.notRestored.empty());
  EXPECT_FALSE(transaction.isOpen());
  EXPECT_EQ(testing_support::snapshotTree(install.path()), before);
}
#endif

TEST(InstallTransaction, ALinkInsideTheInstallDirectoryIsNeitherWrittenNorDeletedThrough) {
  ScratchDir install;
  ScratchDir elsewhere;
  // It has the name of the product's Data/b.txt, so an unpacking that followed the link would
  // overwrite this very file.
  put(elsewhere.child("b.txt"), "somebody else's b");
  put(install.child("a.txt"), "old a");
  if (!testing_support::plantLink(install.nativeChild("Data"), elsewhere.path(), true)) {
    GTEST_SKIP() << "no symbolic links here (Wine 8); the setup's end-to-end test covers it";
  }
  const auto before = testing_support::walkTree(elsewhere.path());
  const Product product(dataProduct());
  platform::InstallTransaction transaction;
  // The link does not stop the begin; it is the unpacking further down that fails on it. The
  // rollback then has a real half-done install to undo.
  ASSERT_EQ(transaction.begin(install.path() + "\\", install.child("Setup.zip"), product.view)
                .failure,
            BeginFailure::kNone);
  // The setup's order is kept: begin first, then the archive is written, then unpacked. The
  // archive's path was given to begin(), so the rollback removes the file although it was written
  // later.
  put(install.child("Setup.zip"), std::string(product.block.begin() + 8, product.block.end()));
  EXPECT_EQ(unpack(install, install.child("Setup.zip")), zip_component::kExtractFailed);
  // An empty list means that nothing failed to go back.
  EXPECT_EQ(transaction.rollBack(), std::vector<std::string>{});
  EXPECT_EQ(testing_support::walkTree(elsewhere.path()), before);
  port::Port& os = port::current();
  EXPECT_TRUE(os.isLink(install.child("Data").c_str()));
  EXPECT_FALSE(os.pathExists(install.child("Setup.zip").c_str()));
  EXPECT_FALSE(os.pathExists(install.child("Setup.undo").c_str()));
  EXPECT_EQ(install.entryCount(), 2);  // the old a.txt and the link
  EXPECT_EQ(readBack(install.child("a.txt")), "old a");
}

TEST(InstallTransaction, AnUndoFolderThatIsALinkIsRefusedAndLeftAlone) {
  ScratchDir install;
  ScratchDir elsewhere;
  // The length is given because the NUL ending the name belongs to the journal and would be lost
  // from a plain literal. With copy "1" beside it this is a believable undo folder: followed
  // through the link, it would put somebody else's file in place as a.txt, which the last check
  // rules out.
  put(elsewhere.child("journal"), std::string("a.txt\0", 6));
  put(elsewhere.child("1"), "somebody else's 1");
  if (!testing_support::plantLink(install.nativeChild("Setup.undo"), elsewhere.path(), true)) {
    GTEST_SKIP() << "no symbolic links here (Wine 8)";
  }
  platform::InstallTransaction transaction;
  const platform::InstallBegin begun = transaction.begin(
      install.path() + "\\", install.child("Setup.zip"), Product(dataProduct()).view);
  EXPECT_EQ(begun.failure, BeginFailure::kLinkInTheWay);
  EXPECT_EQ(begun.path, install.child("Setup.undo"));
  EXPECT_EQ(testing_support::walkTree(elsewhere.path()).size(), 2u);
  EXPECT_FALSE(port::current().pathExists(install.child("a.txt").c_str()));
}

TEST(InstallTransaction, AProductThatWouldLandInTheUndoFolderIsRefused) {
  zipforge::Archive zip = dataProduct();
  // Written in another case on purpose: Windows would take it for the same folder as Setup.undo.
  zip.addDirectory("setup.UNDO/");
  ScratchDir install;
  put(install.child("a.txt"), "old a");
  platform::InstallTransaction transaction;
  EXPECT_EQ(transaction.begin(install.path() + "\\", install.child("Setup.zip"), Product(zip).view)
                .failure,
            BeginFailure::kProductNamesUndoFolder);
  // Only the old a.txt is there, so the refusal came before an undo folder was made.
  EXPECT_EQ(testing_support::walkTree(install.path()).size(), 1u);
}

// An ended install of another version had moved old.txt and a.txt aside
// (copies 1 and 2) and written a new a.txt, Setup.zip, new.txt and
// Fresh\c.txt in the folder Fresh it made; Data\b.txt was never moved.
void leaveAnEndedInstall(const ScratchDir& install) {
  port::Port& os = port::current();
  ASSERT_TRUE(os.createDirectory(install.child("Setup.undo").c_str()));
  std::uint32_t error = 0;
  // Three files are listed as replaced, but only copies 1 and 2 are written below. The missing
  // copy 3 is what tells that Data\b.txt had not been moved yet, so the file now in place is the
  // old one and must stay.
  ASSERT_TRUE(platform::writeUndoJournal(
      install.child("Setup.undo\\journal"),
      lists({"old.txt", "a.txt", "Data\\b.txt"}, {"Setup.zip", "new.txt", "Fresh\\c.txt"}, {"Fresh"}),
      &error));
  put(install.child("Setup.undo\\1"), "old old.txt");
  put(install.child("Setup.undo\\2"), "old a");
  // A half-written file stands where copy 2 belongs, so putting back has to replace it.
  put(install.child("a.txt"), "half of the ended install's a");
  put(install.child("Setup.zip"), "the ended install's archive");
  put(install.child("new.txt"), "only the ended install had this");
  ASSERT_TRUE(os.createDirectory(install.child("Fresh").c_str()));
  put(install.child("Fresh\\c.txt"), "the ended install's c");
  ASSERT_TRUE(os.createDirectory(install.child("Data").c_str()));
  put(install.child("Data\\b.txt"), "old b, never moved");
}

// Folders end in a slash and have no contents, as walkTree reports them. The files and the folder
// the ended install created are gone, and old.txt and a.txt hold their copies' bytes.
const std::map<std::string, std::string> kBeforeTheEndedInstall = {
    {"old.txt", "old old.txt"}, {"a.txt", "old a"}, {"Data/", ""}, {"Data/b.txt", "old b, never moved"}};

TEST(InstallTransaction, LeftoversOfAnEndedInstallGoBackBeforeTheNextBegins) {
  ScratchDir install;
  leaveAnEndedInstall(install);
  platform::InstallTransaction transaction;
  // The begin first finishes undoing the ended install and only then moves files aside for its
  // own. The rollback therefore returns to the state before both installs; in the other order it
  // would bring back the half-written a.txt.
  ASSERT_EQ(transaction.begin(install.path() + "\\", install.child("Setup.zip"),
                              Product(dataProduct()).view)
                .failure,
            BeginFailure::kNone);
  EXPECT_EQ(transaction.rollBack(), std::vector<std::string>{});
  EXPECT_EQ(testing_support::walkTree(install.path()), kBeforeTheEndedInstall);
}

TEST(InstallTransaction, LeftoversArePutBackOnTheirOwnAsTheSetupStarts) {
  ScratchDir install;
  leaveAnEndedInstall(install);
  // The same recovery without a transaction or a product, so it must reach the same tree from the
  // undo folder alone.
  EXPECT_EQ(platform::putBackLeftovers(install.path() + "\\").failure, BeginFailure::kNone);
  EXPECT_EQ(testing_support::walkTree(install.path()), kBeforeTheEndedInstall);
}

// An undo folder that anybody could have planted in the install directory
// (a drive root's folders are writable by every user), around a file
// outside it that the elevated setup must never touch.
TEST(InstallTransaction, AnUndoFolderThisSetupCouldNotHaveMadeIsRefusedWholeBeforeAnythingMoves) {
  struct Case {
    const char* why;
    platform::UndoJournal journal;
    bool asDoneList;
  };
  // Windows' classic path limit is 260 characters with the ending NUL, so this name is too long
  // even before the install directory is put in front.
  const std::string longName(260, 'x');
  // A single bad name condemns the whole journal. In "a good name first" the valid a.txt has a
  // copy ready, yet it must not be moved, so all names have to be checked before the first move.
  // "One file twice" holds because names are compared without regard to case, and "a\x81" ends in
  // a lead byte without its trail. The last case shows that a list named "done" is held to the
  // same rules.
  const Case cases[] = {
      {"climbs", lists({"..\\victim.txt"}), false},
      {"a good name first", lists({"a.txt", "..\\victim.txt"}), false},
      {"forward slashes", lists({"Data/../../victim.txt"}), false},
      {"climbs through a folder", lists({"Data\\..\\..\\victim.txt"}), false},
      {"from the root", lists({"\\victim.txt"}), false},
      {"a drive", lists({"C:victim.txt"}), false},
      {"a stream", lists({"a.txt:x"}), false},
      {"a device", lists({"nul"}), false},
      {"a trailing dot", lists({"a.txt."}), false},
      {"an empty component", lists({"Data\\\\b.txt"}), false},
      {"a '.' component", lists({".\\a.txt"}), false},
      {"inside the undo folder", lists({"Setup.undo\\journal"}), false},
      {"too long", lists({longName}), false},
      {"not code page 936", lists({"a\x81"}), false},
      {"one file twice", lists({"a.txt", "A.TXT"}), false},
      {"a created file outside", lists({"a.txt"}, {"..\\victim.txt"}), false},
      {"a created folder outside", lists({}, {}, {"..\\outside"}), false},
      {"an empty folder name", lists({}, {}, {""}), false},
      {"a done list", lists({"..\\victim.txt"}), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScratchDir outside;
    port::Port& os = port::current();
    put(outside.child("victim.txt"), "the system's own file");
    ASSERT_TRUE(os.createDirectory(outside.child("outside").c_str()));
    // The install directory lies one level below the scratch directory, so "..\victim.txt" names a
    // file that really exists. The snapshots are taken of the outer directory to cover both.
    const std::string base = outside.child("Brisolan") + "\\";
    ASSERT_TRUE(os.createDirectory(outside.child("Brisolan").c_str()));
    put(base + "a.txt", "the installed a");
    ASSERT_TRUE(os.createDirectory((base + "Setup.undo").c_str()));
    std::uint32_t error = 0;
    ASSERT_TRUE(platform::writeUndoJournal(base + "Setup.undo\\" + (c.asDoneList ? "done" : "journal"),
                                           c.journal, &error));
    // With copies for the first two listed names there is something to move, so the unchanged tree
    // is due to the refusal and not to missing copies.
    put(base + "Setup.undo\\1", "planted bytes");
    put(base + "Setup.undo\\2", "planted bytes");
    const auto before = testing_support::snapshotTree(outside.path());
    platform::InstallTransaction transaction;
    const platform::InstallBegin begun =
        transaction.begin(base, base + "Setup.zip", Product(dataProduct()).view);
    EXPECT_EQ(begun.failure, BeginFailure::kUntrustedUndoFolder);
    EXPECT_EQ(begun.path, base + "Setup.undo");
    // Zero because the refusal comes from what the journal says, not from a failed system call.
    EXPECT_EQ(begun.systemError, 0u);
    EXPECT_FALSE(transaction.isOpen());
    EXPECT_EQ(testing_support::snapshotTree(outside.path()), before);
  }
}

TEST(InstallTransaction, AnUndoFolderWhoseCopyIsAFolderOrWhichIsAFileIsRefused) {
  ScratchDir install;
  port::Port& os = port::current();
  put(install.child("a.txt"), "the installed a");
  put(install.child("Setup.undo"), "a file, not a folder");
  platform::InstallTransaction transaction;
  const Product product(dataProduct());
  EXPECT_EQ(transaction.begin(install.path() + "\\", install.child("Setup.zip"), product.view).failure,
            BeginFailure::kUntrustedUndoFolder);
  // This also shows that the refused begin left the file there. The transaction is then used
  // again, so a refusal must leave it fit for another begin.
  ASSERT_TRUE(os.deleteFile(install.child("Setup.undo").c_str()));
  ASSERT_TRUE(os.createDirectory(install.child("Setup.undo").c_str()));
  std::uint32_t error = 0;
  ASSERT_TRUE(platform::writeUndoJournal(install.child("Setup.undo\\journal"), lists({"a.txt"}), &error));
  // The journal is valid this time; only the copy is wrong, a folder where the bytes of a.txt
  // should be.
  ASSERT_TRUE(os.createDirectory(install.child("Setup.undo\\1").c_str()));
  const auto before = testing_support::snapshotTree(install.path());
  EXPECT_EQ(transaction.begin(install.path() + "\\", install.child("Setup.zip"), product.view).failure,
            BeginFailure::kUntrustedUndoFolder);
  EXPECT_EQ(testing_support::snapshotTree(install.path()), before);
}

// Names that look odd byte by byte but are good characters: the trail byte
// 0x5C of "\x81\x5C" is no separator.
TEST(InstallTransaction, AJournalIsReadByCharactersOfCodePage936) {
  ScratchDir install;
  port::Port& os = port::current();
  ASSERT_TRUE(os.createDirectory(install.child("Setup.undo").c_str()));
  std::uint32_t error = 0;
  // Read byte by byte, the first name would split into a folder "\x81" and a file ".txt". In
  // "\x81\x5C\\c.txt" the first 5C is a trail byte and only the second one separates.
  ASSERT_TRUE(platform::writeUndoJournal(install.child("Setup.undo\\journal"),
                                         lists({"\x81\x5C.txt"}, {"\x81\x5C\\c.txt"}, {"\x81\x5C"}), &error));
  put(install.child("Setup.undo\\1"), "old");
  ASSERT_TRUE(os.createDirectory(install.child("\x81\x5C").c_str()));
  put(install.child("\x81\x5C\\c.txt"), "new");
  EXPECT_EQ(platform::putBackLeftovers(install.path() + "\\").failure, BeginFailure::kNone);
  EXPECT_EQ(readBack(install.child("\x81\x5C.txt")), "old");
  // Only the restored file is left: c.txt goes first, then its folder, which must be empty to be
  // removed, and the undo folder goes too.
  EXPECT_EQ(install.entryCount(), 1);
}

// Only the folder at the install directory's root is the undo folder: a
// product may hold its own Data/Setup.undo, and a list there is never read.
TEST(InstallTransaction, TheUndoFolderIsReservedOnlyAtTheInstallDirectorysRoot) {
  zipforge::Archive zip = dataProduct();
  zip.addDirectory("Data/Setup.undo/");
  zip.add("Data/Setup.undo/journal", "the product's own file");
  ScratchDir install;
  port::Port& os = port::current();
  ASSERT_TRUE(os.createDirectory(install.child("Data").c_str()));
  ASSERT_TRUE(os.createDirectory(install.child("Data\\Setup.undo").c_str()));
  // The 13 bytes include the ending NUL. Read as a journal this list climbs out of the install
  // directory and would be refused, so the successful begin shows that it was taken for an
  // ordinary file to be replaced.
  put(install.child("Data\\Setup.undo\\journal"), std::string("..\\..\\victim\0", 13));
  const Product product(zip);
  platform::InstallTransaction transaction;
  ASSERT_EQ(transaction.begin(install.path() + "\\", install.child("Setup.zip"), product.view).failure,
            BeginFailure::kNone);
  put(install.child("Setup.zip"), std::string(product.block.begin() + 8, product.block.end()));
  EXPECT_EQ(unpack(install, install.child("Setup.zip")), zip_component::kExtractDone);
  EXPECT_TRUE(transaction.commit());
  EXPECT_EQ(readBack(install.child("Data\\Setup.undo\\journal")), "the product's own file");
  // The commit removes the undo folder at the root, while the product's folder of the same name
  // stays.
  EXPECT_FALSE(os.pathExists(install.child("Setup.undo").c_str()));
}

TEST(InstallTransaction, AProductNameWindowsCannotKeepIsRefusedBeforeAnythingIsWritten) {
  // Each name fails for its own reason: the first is the path of the setup's own archive, the
  // second ends in a dot that Windows drops, and the third is the product's a.txt in another case.
  for (const char* name : {"Setup.zip", "readme.txt.", "A.TXT"}) {
    SCOPED_TRACE(name);
    zipforge::Archive zip = dataProduct();
    zip.add(name, "x");
    ScratchDir install;
    put(install.child("a.txt"), "old a");
    platform::InstallTransaction transaction;
    const platform::InstallBegin begun =
        transaction.begin(install.path() + "\\", install.child("Setup.zip"), Product(zip).view);
    EXPECT_EQ(begun.failure, BeginFailure::kProductNameRefused);
    // The path here is the name as the archive has it, not a full path as in the refusals about
    // files on disk.
    EXPECT_EQ(begun.path, name);
    EXPECT_EQ(testing_support::walkTree(install.path()).size(), 1u);
  }
}

// An upgrade with an uninstaller: the files only the installed version had
// go with the commit and come back with a rollback; the files written
// after the unpacking (the uninstaller, the record) are undone as the
// product's are; a user's file, and a dropped name that is a folder now or
// that the product still has, are left alone.
TEST(InstallTransaction, AnUpgradeDropsTheOldOnlyFilesAndUndoesTheExtras) {
  // The first list names files written after the unpacking, the second what the old version had.
  // Of the second only old.txt is dropped: A.TXT is the product's a.txt, Gone\sub.txt does not
  // exist, and Folder is a directory.
  const platform::InstallExtras extras{{"Uninstall.exe", "Uninstall.dat"},
                                       {"old.txt", "A.TXT", "Gone\\sub.txt", "Folder"}};
  // Both rounds take the same steps up to the end, so the two outcomes start from one state.
  for (const bool commit : {true, false}) {
    ScratchDir install;
    port::Port& os = port::current();
    put(install.child("old.txt"), "only the old version's");
    put(install.child("a.txt"), "old a");
    put(install.child("mine.txt"), "the user's");
    put(install.child("Uninstall.exe"), "old uninstaller");
    ASSERT_TRUE(os.createDirectory(install.child("Folder").c_str()));
    const auto before = testing_support::walkTree(install.path());
    const Product product(dataProduct());
    platform::InstallTransaction transaction;
    ASSERT_EQ(transaction.begin(install.path() + "\\", install.child("Setup.zip"), product.view, extras).failure,
              BeginFailure::kNone);
    EXPECT_FALSE(os.pathExists(install.child("old.txt").c_str())) << "moved aside at the begin";
    put(install.child("Setup.zip"), std::string(product.block.begin() + 8, product.block.end()));
    ASSERT_EQ(unpack(install, install.child("Setup.zip")), 1);
    // The two extras cover both kinds of undoing: Uninstall.exe had an old version that a rollback
    // brings back, while Uninstall.dat is new and has to be deleted.
    put(install.child("Uninstall.exe"), "new uninstaller");
    put(install.child("Uninstall.dat"), "record");
    // The plan uses backslashes although the archive has slashes, and it leaves out the extras.
    EXPECT_EQ(transaction.plan().productFiles, (std::vector<std::string>{"a.txt", "Data\\b.txt"}));
    EXPECT_EQ(transaction.plan().productDirectories, std::vector<std::string>{"Data"});
    if (commit) {
      ASSERT_TRUE(transaction.commit());
      const std::map<std::string, std::string> expected = {
          {"a.txt", "new a"},           {"Data/", ""},
          {"Data/b.txt", "new b"},      {"Folder/", ""},
          {"Setup.zip", std::string(product.block.begin() + 8, product.block.end())},
          {"Uninstall.dat", "record"},  {"Uninstall.exe", "new uninstaller"},
          {"mine.txt", "the user's"}};
      EXPECT_EQ(testing_support::walkTree(install.path()), expected);
    } else {
      EXPECT_EQ(transaction.rollBack(), std::vector<std::string>{});
      // The whole tree is compared, so this also requires that old.txt is back and that Setup.zip,
      // Data and the new record are gone.
      EXPECT_EQ(testing_support::walkTree(install.path()), before);
    }
  }
}

}  // namespace
