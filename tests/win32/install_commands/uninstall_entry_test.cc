// The uninstall entry in the real registry under Wine: every value written,
// a rolled back write leaving no key, and one over an older version's key
// putting its values back.
#include "platform/win32/uninstall_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::win32 {
namespace {

// Every helper and the fixture use this one key name, so the tests read and delete only the entry
// they wrote themselves.
constexpr char kId[] = "BrisolanTest.Entry";

// Only the version varies between calls. aboutUrl stays unset, which the first test relies on when
// it expects no URLInfoAbout.
UninstallEntry atlas(const std::string& version) {
  UninstallEntry entry;
  entry.id = kId;
  entry.displayName = "Atlas";
  entry.displayVersion = version;
  entry.publisher = "Atlas Works";
  entry.displayIcon = "D:\\Atlas\\Bin\\Atlas.exe";
  entry.folder = "D:\\Atlas\\";
  entry.installDate = "20270104";
  entry.estimatedSizeKiB = 1234;
  return entry;
}

// A value of the entry's key, opened in the 32-bit view; false when missing.
bool value(const wchar_t* name, DWORD type, void* data, DWORD size) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, uninstallKeyPath(kId).c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY,
                    &key) != ERROR_SUCCESS) {
    return false;
  }
  DWORD found = 0;
  // size goes in as the buffer's capacity in bytes; data that does not fit fails the query and so
  // counts as missing.
  const LSTATUS status = RegQueryValueExW(key, name, nullptr, &found, static_cast<BYTE*>(data), &size);
  RegCloseKey(key);
  // A value stored under another registry type counts as missing too.
  return status == ERROR_SUCCESS && found == type;
}

// All bits set stands for a missing value, so a stored 0 can still be told apart.
DWORD number(const wchar_t* name) {
  DWORD data = 0;
  return value(name, REG_DWORD, &data, sizeof data) ? data : 0xFFFFFFFFu;
}

std::wstring text(const wchar_t* name) {
  wchar_t data[512] = {};
  // Offers 1022 of the 1024 bytes, so the last wchar_t stays zero and ends the string even if the
  // stored data has no terminator.
  return value(name, REG_SZ, data, sizeof data - sizeof(wchar_t)) ? std::wstring(data) : L"<none>";
}

class UninstallEntryTest : public ::testing::Test {
 protected:
  // Clears what an aborted run may have left, since a leftover key would turn a first install into
  // an upgrade.
  void SetUp() override { ASSERT_TRUE(deleteUninstallEntry(kId, false)); }
  void TearDown() override { deleteUninstallEntry(kId, false); }
};

TEST_F(UninstallEntryTest, EveryValueIsWrittenAndARollBackLeavesNoKey) {
  UninstallEntryChange change;
  std::uint32_t error = 0;
  ASSERT_TRUE(change.write(atlas("1.0"), &error)) << error;
  EXPECT_EQ(text(L"DisplayName"), L"Atlas");
  EXPECT_EQ(text(L"InstallLocation"), L"D:\\Atlas\\");
  EXPECT_EQ(text(L"UninstallString"), L"\"D:\\Atlas\\Uninstall.exe\"");
  EXPECT_EQ(text(L"QuietUninstallString"), L"\"D:\\Atlas\\Uninstall.exe\" /S");
  EXPECT_EQ(text(L"URLInfoAbout"), L"<none>") << "no about_url: no value";
  EXPECT_EQ(number(L"EstimatedSize"), 1234u);
  EXPECT_EQ(number(L"NoModify"), 1u);
  EXPECT_EQ(number(L"NoRepair"), 1u);
  const std::optional<InstalledProduct> found = readUninstallEntry(kId, false);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->folder, "D:\\Atlas\\");
  EXPECT_EQ(found->version, "1.0");
  // No key existed before write, so undoing it has to remove the whole key.
  change.undo();
  EXPECT_FALSE(readUninstallEntry(kId, false)) << "the failed install left its entry";
}

TEST_F(UninstallEntryTest, ARolledBackUpgradePutsTheOlderEntryBackAsItWas) {
  UninstallEntryChange first;
  std::uint32_t error = 0;
  UninstallEntry old = atlas("1.0");
  old.aboutUrl = "https://atlas.example/";
  ASSERT_TRUE(first.write(old, &error));
  first.keep();
  first.undo();  // kept: nothing to undo
  ASSERT_EQ(text(L"DisplayVersion"), L"1.0");

  UninstallEntryChange upgrade;
  ASSERT_TRUE(upgrade.write(atlas("2.0"), &error));
  EXPECT_EQ(text(L"DisplayVersion"), L"2.0");
  upgrade.undo();
  EXPECT_EQ(text(L"DisplayVersion"), L"1.0");
  // The 2.0 entry carries no URL, so this value can only come from the 1.0 entry.
  EXPECT_EQ(text(L"URLInfoAbout"), L"https://atlas.example/");
  EXPECT_EQ(number(L"EstimatedSize"), 1234u);
}

}  // namespace
}  // namespace platform::win32
