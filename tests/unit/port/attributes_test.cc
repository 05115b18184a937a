// The read-only attribute: set at creation or later, it refuses replacing and
// deleting the file until it is set back to normal.
#include <gtest/gtest.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include "port/port.h"
#include "support/scratch_dir.h"
#include "unit/port/port_test_util.h"

namespace {

using port::kInvalidHandle;

// Read-only as the platform itself reports it.
bool isReadOnly(const std::string& nativePath) {
#ifdef _WIN32
  const DWORD attributes = ::GetFileAttributesA(nativePath.c_str());
  // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing file would pass
  // for read-only.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
#else
  struct stat info {};
  // 0222 covers the write bits of owner, group and others. Mode 0444 leaves 0 and counts as
  // read-only; 0644 leaves 0200 and does not. A file that cannot be examined counts as not
  // read-only.
  return ::stat(nativePath.c_str(), &info) == 0 && (info.st_mode & 0222) == 0;
#endif
}

class PortAttributes : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running without a scratch directory.
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }

  port::Port& os_ = port::current();
  testing_support::ScratchDir scratch_;
};

// Goes through the attribute twice, first given at creation and then set on an existing file, and
// lifts it each time to show that the refusal ends with it.
TEST_F(PortAttributes, ReadOnlyRefusesReplacingAndDeletingUntilMadeNormal) {
  const std::string path = scratch_.child("locked.txt");
  const port::FileHandle file =
      os_.createForWrite(path.c_str(), port::kAttrReadOnly | port::kAttrArchive);
  ASSERT_NE(file, kInvalidHandle);
  std::uint32_t written = 0;
  EXPECT_TRUE(os_.write(file, "kept", 4, &written));  // the creating handle may write
  ASSERT_TRUE(os_.close(file));
  EXPECT_TRUE(isReadOnly(scratch_.nativeChild("locked.txt")));

  // The creating handle is already closed, so the attribute alone causes this refusal. The error
  // is read straight after the failing call, before another call can replace it.
  EXPECT_EQ(os_.createForWrite(path.c_str(), port::kAttrNormal), kInvalidHandle);
  EXPECT_EQ(os_.lastError(), port::kErrorAccessDenied);
  EXPECT_FALSE(os_.deleteFile(path.c_str()));
  EXPECT_EQ(os_.lastError(), port::kErrorAccessDenied);
  // The refused create must not have emptied the file.
  EXPECT_EQ(port_test::readFile(path), "kept");

  ASSERT_TRUE(os_.setAttributes(path.c_str(), port::kAttrNormal));
  EXPECT_FALSE(isReadOnly(scratch_.nativeChild("locked.txt")));
  EXPECT_TRUE(port_test::writeFile(path, "replaced"));
  EXPECT_EQ(port_test::readFile(path), "replaced");

  ASSERT_TRUE(os_.setAttributes(path.c_str(), port::kAttrReadOnly));
  EXPECT_TRUE(isReadOnly(scratch_.nativeChild("locked.txt")));
  EXPECT_FALSE(os_.deleteFile(path.c_str()));
  // Back to normal first, since the delete would otherwise be refused as it was just above.
  ASSERT_TRUE(os_.setAttributes(path.c_str(), port::kAttrNormal));
  EXPECT_TRUE(os_.deleteFile(path.c_str()));
}

TEST_F(PortAttributes, ReplacingWithReadOnlyMakesTheFileReadOnly) {
  const std::string path = scratch_.child("again.txt");
  ASSERT_TRUE(port_test::writeFile(path, "old"));
  const port::FileHandle file = os_.createForWrite(path.c_str(), port::kAttrReadOnly);
  ASSERT_NE(file, kInvalidHandle);
  ASSERT_TRUE(os_.close(file));
  // Wine keeps the old attributes of a file created anew over another.
  if (!port_test::runningUnderWine()) {
    EXPECT_TRUE(isReadOnly(scratch_.nativeChild("again.txt")));
  }
  // Nothing was written through the new handle, so an empty file shows that creating over the old
  // one discarded its content.
  EXPECT_EQ(port_test::readFile(path), "");
}

TEST_F(PortAttributes, MissingPathsHaveNoAttributesToSet) {
  EXPECT_FALSE(os_.setAttributes(scratch_.child("missing").c_str(), port::kAttrNormal));
  EXPECT_EQ(os_.lastError(), port::kErrorFileNotFound);
}

}  // namespace
