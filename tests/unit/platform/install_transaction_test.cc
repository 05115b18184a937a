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

struct Product {
  std::vector<std::uint8_t> block;
  segment::ByteBlockView view{};

  explicit Product(const zipforge::Archive& zip) {
    const std::string bytes = zip.build();
    block = {1, 0, 0, 0};
    for (int shift = 0; shift < 32; shift += 8) {
      block.push_back(static_cast<std::uint8_t>(bytes.size() >> shift));
    }
    block.insert(block.end(), bytes.begin(), bytes.end());
    segment::readByteBlock(block.data(), &view);
  }
};

zipforge::Archive dataProduct() {
  zipforge::Archive zip;
  zip.add("a.txt", "new a");
  zip.addDirectory("Data/");
  zip.add("Data/b.txt", "new b");
  return zip;
}

void put(const std::string& path, const std::string& bytes) {
  port::Port& os = port::current();
  const port::FileHandle file = os.createForWrite(path.c_str(), port::kAttrNormal);
  ASSERT_NE(file, port::kInvalidHandle) << path;
  std::uint32_t written = 0;
  ASSERT_TRUE(os.write(file, bytes.data(), static_cast<std::uint32_t>(bytes.size()), &written));
  ASSERT_TRUE(os.close(file));
}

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
  const port::FileHandle held = port::current().openForRead(install.child("a.txt").c_str());
  ASSERT_NE(held, port::kInvalidHandle);
  platform::InstallTransaction transaction;
  const platform::InstallBegin begun = transaction.begin(
      install.path() + "\\", install.child("Setup.zip"), Product(dataProduct()).view);
  port::current().close(held);
  EXPECT_EQ(begun.failure, BeginFailure::kNotMovedAside);
  EXPECT_EQ(begun.path, install.child("a.txt"));
  EXPECT_EQ(begun.systemError, port::kErrorSharingViolation);
  EXPECT_TRUE(begun.notRestored.empty());
  EXPECT_FALSE(transaction.isOpen());
  EXPECT_EQ(testing_support::snapshotTree(install.path()), before);
}
#endif

TEST(InstallTransaction, ALinkInsideTheInstallDirectoryIsNeitherWrittenNorDeletedThrough) {
  ScratchDir install;
  ScratchDir elsewhere;
  put(elsewhere.child("b.txt"), "somebody else's b");
  put(install.child("a.txt"), "old a");
  if (!testing_support::plantLink(install.nativeChild("Data"), elsewhere.path(), true)) {
    GTEST_SKIP() << "no symbolic links here (Wine 8); the setup's end-to-end test covers it";
  }
  const auto before = testing_support::walkTree(elsewhere.path());
  const Product product(dataProduct());
  platform::InstallTransaction transaction;
  ASSERT_EQ(transaction.begin(install.path() + "\\", install.child("Setup.zip"), product.view)
                .failure,
            BeginFailure::kNone);
  put(install.child("Setup.zip"), std::string(product.block.begin() + 8, product.block.end()));
  EXPECT_EQ(unpack(install, install.child("Setup.zip")), zip_component::kExtractFailed);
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
  zip.addDirectory("setup.UNDO/");
  ScratchDir install;
  put(install.child("a.txt"), "old a");
  platform::InstallTransaction transaction;
  EXPECT_EQ(transaction.begin(install.path() + "\\", install.child("Setup.zip"), Product(zip).view)
                .failure,
            BeginFailure::kProductNamesUndoFolder);
  EXPECT_EQ(testing_support::walkTree(install.path()).size(), 1u);
}

TEST(InstallTransaction, LeftoversOfAnEndedInstallGoBackBeforeTheNextBegins) {
  // An ended install of another version had moved old.txt and a.txt aside
  // (copies 1 and 2) and written a new a.txt; copy 3 was never moved.
  ScratchDir install;
  port::Port& os = port::current();
  ASSERT_TRUE(os.createDirectory(install.child("Setup.undo").c_str()));
  std::uint32_t error = 0;
  ASSERT_TRUE(platform::writeUndoList(install.child("Setup.undo\\journal"),
                                      {"old.txt", "a.txt", "Data\\b.txt"}, &error));
  put(install.child("Setup.undo\\1"), "old old.txt");
  put(install.child("Setup.undo\\2"), "old a");
  put(install.child("a.txt"), "half of the ended install's a");
  ASSERT_TRUE(os.createDirectory(install.child("Data").c_str()));
  put(install.child("Data\\b.txt"), "old b, never moved");

  platform::InstallTransaction transaction;
  ASSERT_EQ(transaction.begin(install.path() + "\\", install.child("Setup.zip"),
                              Product(dataProduct()).view)
                .failure,
            BeginFailure::kNone);
  EXPECT_EQ(transaction.rollBack(), std::vector<std::string>{});
  const std::map<std::string, std::string> expected = {
      {"old.txt", "old old.txt"}, {"a.txt", "old a"}, {"Data/", ""}, {"Data/b.txt", "old b, never moved"}};
  EXPECT_EQ(testing_support::walkTree(install.path()), expected);
}

// An upgrade with an uninstaller: the files only the installed version had
// go with the commit and come back with a rollback; the files written
// after the unpacking (the uninstaller, the record) are undone as the
// product's are; a user's file, and a dropped name that is a folder now or
// that the product still has, are left alone.
TEST(InstallTransaction, AnUpgradeDropsTheOldOnlyFilesAndUndoesTheExtras) {
  const platform::InstallExtras extras{{"Uninstall.exe", "Uninstall.dat"},
                                       {"old.txt", "A.TXT", "Gone\\sub.txt", "Folder"}};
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
    put(install.child("Uninstall.exe"), "new uninstaller");
    put(install.child("Uninstall.dat"), "record");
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
      EXPECT_EQ(testing_support::walkTree(install.path()), before);
    }
  }
}

}  // namespace
