// Which paths the port takes for links, and the walk that finds the first
// link on a path: the root and the part known to be safe are not asked,
// and a trail byte 0x5C is no separator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/fault_port.h"
#include "port/links_on_path.h"
#include "port/port.h"
#include "support/plant_link.h"
#include "support/scratch_dir.h"
#include "unit/port/port_test_util.h"

namespace {

using port_test::writeFile;
using testing_support::plantLink;

// Checks which paths isLink reports as links and which prefixes firstLinkOnPath asks about. The
// fixture puts one directory and one file into a scratch directory for the tests that ask the real
// port or a FaultPort around it. The walk tests touch no file system: they pass a callback that
// records each prefix and gives the answer itself, so the order and number of questions can be
// compared exactly.
class PortLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    ASSERT_TRUE(os_.createDirectory(scratch_.child("dir").c_str()));
    ASSERT_TRUE(writeFile(scratch_.child("file.txt"), "x"));
  }

  port::Port& os_ = port::current();
  testing_support::ScratchDir scratch_;
};

TEST_F(PortLinks, PlainFilesDirectoriesRootsAndMissingPathsAreNoLinks) {
  // A false answer does not mean that the path exists: the missing and the empty path give it as
  // well.
  for (const std::string& path :
       {scratch_.child("dir"), scratch_.child("dir\\"), scratch_.child("file.txt"),
        scratch_.child("missing"), scratch_.path(), std::string("\\"), std::string()}) {
    EXPECT_FALSE(os_.isLink(path.c_str())) << path;
  }
#ifdef _WIN32
  EXPECT_FALSE(os_.isLink("C:\\"));
  EXPECT_FALSE(os_.isLink("C:"));
#endif
}

TEST_F(PortLinks, ALinkIsOneWithOrWithoutATrailingSeparatorButNotWhatLiesBeyondIt) {
  // plantLink takes native paths, while the port is given the backslash form from child().
  const bool dirLink = plantLink(scratch_.nativeChild("to-dir"), scratch_.nativeChild("dir"), true);
  const bool fileLink =
      plantLink(scratch_.nativeChild("to-file"), scratch_.nativeChild("file.txt"), false);
  if (!dirLink && !fileLink) GTEST_SKIP() << "no symbolic link can be made here";
  ASSERT_TRUE(writeFile(scratch_.child("dir\\inside.txt"), "y"));
  EXPECT_TRUE(os_.isLink(scratch_.child("to-dir").c_str()));
  EXPECT_TRUE(os_.isLink(scratch_.child("to-dir\\").c_str()));
  // The file is reachable through the link, yet isLink looks at the last component only. A link
  // higher up is found by asking for each prefix, as firstLinkOnPath does.
  EXPECT_TRUE(os_.pathExists(scratch_.child("to-dir\\inside.txt").c_str()));
  EXPECT_FALSE(os_.isLink(scratch_.child("to-dir\\inside.txt").c_str()));
  EXPECT_TRUE(os_.isLink(scratch_.child("to-file").c_str()));
  EXPECT_FALSE(os_.isLink(scratch_.child("dir").c_str()));  // the target is no link
}

TEST(FirstLinkOnPath, AsksEachPrefixPastTheSafePartShortestFirst) {
  // "礬" (B5 5C): its trail byte is the byte of '\' and splits nothing.
  const std::string alum = "\xB5\x5C";
  struct Case {
    std::string path;
    // The number of leading bytes that are taken as known and not asked about.
    std::size_t from;
    std::vector<std::string> asked;
  };
  // With 5 for "D:\B\", the path "D:\B\Bin\sub\" gives two questions, and its trailing separator
  // adds no third. Where the root is the whole path, nothing is asked.
  const Case cases[] = {
      {"D:\\Brisolan", port::rootLength("D:\\Brisolan"), {"D:\\Brisolan"}},
      {"C:\\Program Files (x86)\\Brisolan", 3,
       {"C:\\Program Files (x86)", "C:\\Program Files (x86)\\Brisolan"}},
      {"D:\\", port::rootLength("D:\\"), {}},
      {"D:\\" + alum + "\\x", 3, {"D:\\" + alum, "D:\\" + alum + "\\x"}},
      {"D:\\a" + alum, 3, {"D:\\a" + alum}},
      {"\\\\server\\share\\Brisolan", port::rootLength("\\\\server\\share\\Brisolan"),
       {"\\\\server\\share\\Brisolan"}},
      // Below a destination "D:\B\": the entry's directories, then its file.
      {"D:\\B\\Bin\\sub\\", 5, {"D:\\B\\Bin", "D:\\B\\Bin\\sub"}},
      {"D:\\B\\Bin\\k.exe", 5, {"D:\\B\\Bin", "D:\\B\\Bin\\k.exe"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::string> asked;
    // Answering false each time drives the walk to the end of the path. The prefix is copied into
    // a string, so the record does not depend on how long the pointer stays valid.
    const auto found = port::firstLinkOnPath(c.path, c.from, [&](const char* prefix) {
      asked.emplace_back(prefix);
      return false;
    });
    EXPECT_FALSE(found.has_value());
    EXPECT_EQ(asked, c.asked);
  }
  EXPECT_EQ(port::rootLength("D:x"), 2u);
  EXPECT_EQ(port::rootLength("relative\\x"), 0u);
}

TEST(FirstLinkOnPath, StopsAtTheFirstLinkAndNamesIt) {
  std::vector<std::string> asked;
  const auto found = port::firstLinkOnPath("C:\\a\\b\\c", 3, [&](const char* prefix) {
    asked.emplace_back(prefix);
    // The current prefix is already recorded, so the second question, "C:\a\b", is the one
    // answered with true, and "C:\a\b\c" must not be asked.
    return asked.size() == 2;
  });
  EXPECT_EQ(found, std::optional<std::string>("C:\\a\\b"));
  EXPECT_EQ(asked.size(), 2u);
}

TEST_F(PortLinks, TheFaultPortFakesALinkWhereThereIsNone) {
  port::FaultPort faults(os_);
  faults.markLink(scratch_.child("dir"));
  EXPECT_TRUE(faults.isLink(scratch_.child("dir").c_str()));
  EXPECT_TRUE(faults.isLink(scratch_.child("dir\\").c_str()));
  EXPECT_FALSE(faults.isLink(scratch_.child("file.txt").c_str()));
  // The mark lives in the wrapper alone; the port beneath still sees a plain directory.
  EXPECT_FALSE(os_.isLink(scratch_.child("dir").c_str()));
  // Three questions went through the wrapper. The one put to os_ directly is not counted.
  EXPECT_EQ(faults.calls(port::CallKind::kIsLink), 3u);
}

}  // namespace
