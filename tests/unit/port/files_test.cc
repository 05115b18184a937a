// Open, create, read, write, seek, duplicate and close through the platform port.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "port/port.h"
#include "support/scratch_dir.h"
#include "unit/port/port_test_util.h"

namespace {

using port::FileHandle;
using port::kInvalidHandle;
using port::SeekOrigin;
using port_test::positionOf;
using port_test::readFile;
using port_test::writeFile;

// Runs the port's handle calls against real files in a scratch directory, checking results, error
// codes and the position a handle is left at. gtest builds a new fixture for each test, so file
// names cannot clash between tests, while os_ refers to whatever port::current() returns. Starting
// content is put in place by writeFile, which goes through the same port, and positionOf shows a
// handle's position without moving it. Handles are plain values that the tests close themselves.
class PortFiles : public ::testing::Test {
 protected:
  // A fatal failure here makes gtest skip the test body, so no test works with the paths of a
  // directory that is not there.
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }

  port::Port& os_ = port::current();
  testing_support::ScratchDir scratch_;
};

TEST_F(PortFiles, CreateAnewTruncatesAnExistingFile) {
  const std::string path = scratch_.child("anew.bin");
  // The first content has to be the longer one, 22 bytes against 5: without truncation the file
  // would read "shortger first content".
  ASSERT_TRUE(writeFile(path, "a longer first content"));
  ASSERT_TRUE(writeFile(path, "short"));
  EXPECT_EQ(readFile(path), "short");
}

TEST_F(PortFiles, ReadsComeShortAtTheEndAndThenGiveZero) {
  const std::string path = scratch_.child("ten.bin");
  ASSERT_TRUE(writeFile(path, "0123456789"));
  const FileHandle file = os_.openForRead(path.c_str());
  ASSERT_NE(file, kInvalidHandle);
  ASSERT_TRUE(os_.seek(file, 6, SeekOrigin::kStart, nullptr));
  char buffer[100] = {};
  // 99 is no possible count for this file, so the read itself has to store 4 here.
  std::uint32_t got = 99;
  ASSERT_TRUE(os_.read(file, buffer, sizeof(buffer), &got));
  EXPECT_EQ(std::string(buffer, got), "6789");
  // The end of the file is a success with a count of 0, not a failure. The loop in readFile relies
  // on this to stop and to tell the end from an error.
  ASSERT_TRUE(os_.read(file, buffer, sizeof(buffer), &got));
  EXPECT_EQ(got, 0u);
  EXPECT_TRUE(os_.close(file));
}

TEST_F(PortFiles, OpenFailuresReportTheReason) {
  EXPECT_EQ(os_.openForRead(scratch_.child("missing.bin").c_str()), kInvalidHandle);
  EXPECT_EQ(os_.lastError(), port::kErrorFileNotFound);
  char text[256];
  port::describeError(os_.lastError(), text, sizeof(text));
  const std::string reason = text;
  ASSERT_FALSE(reason.empty());
  // The reason has to be a single line, so neither CR nor LF may be left anywhere in it.
  EXPECT_EQ(reason.find_first_of("\r\n"), std::string::npos) << reason;
  // Six bytes hold five characters and the NUL. A strlen below 6 requires the terminator to lie
  // inside the buffer even when the text has to be cut.
  char tiny[6];
  port::describeError(os_.lastError(), tiny, sizeof(tiny));
  EXPECT_LT(std::strlen(tiny), sizeof(tiny));

  // Here the parent directory is missing, which gives a different code from a missing file in a
  // directory that exists.
  EXPECT_EQ(os_.createForWrite(scratch_.child("no\\such\\dir.bin").c_str(), port::kAttrNormal),
            kInvalidHandle);
  EXPECT_EQ(os_.lastError(), port::kErrorPathNotFound);
  // A directory is no file to read or to replace.
  EXPECT_EQ(os_.openForRead(scratch_.path().c_str()), kInvalidHandle);
  EXPECT_EQ(os_.createForWrite(scratch_.path().c_str(), port::kAttrNormal), kInvalidHandle);
}

TEST_F(PortFiles, HandlesOnlyDoWhatTheyWereOpenedFor) {
  const std::string path = scratch_.child("modes.bin");
  const FileHandle writer = os_.createForWrite(path.c_str(), port::kAttrNormal);
  ASSERT_NE(writer, kInvalidHandle);
  char buffer[4] = {};
  std::uint32_t count = 0;
  // The refused read comes before the write, so the four bytes found at the end also show that it
  // did not disturb the writer.
  EXPECT_FALSE(os_.read(writer, buffer, sizeof(buffer), &count));
  EXPECT_TRUE(os_.write(writer, "abcd", 4, &count));
  EXPECT_EQ(count, 4u);
  ASSERT_TRUE(os_.close(writer));

  const FileHandle reader = os_.openForRead(path.c_str());
  ASSERT_NE(reader, kInvalidHandle);
  // A refused write must leave the file alone: readFile below still finds "abcd".
  EXPECT_FALSE(os_.write(reader, "x", 1, &count));
  EXPECT_TRUE(os_.close(reader));
  EXPECT_EQ(readFile(path), "abcd");
}

// Seeks on a 100-byte file, each from the position the one before left.
TEST_F(PortFiles, SeeksFromEachOriginWithinThirtyTwoBits) {
  const std::string path = scratch_.child("hundred.bin");
  ASSERT_TRUE(writeFile(path, std::string(100, 'x')));
  const FileHandle file = os_.openForRead(path.c_str());
  ASSERT_NE(file, kInvalidHandle);

  struct Case {
    std::int32_t distance;
    SeekOrigin origin;
    long long expected;  // -1: refused, the position stays
  };
  // The rows share one handle, so their order matters: 10, 10 + 5 = 15, 15 - 15 = 0, 100 - 1 = 99,
  // 100 + 10 = 110. The next three would each land on -1, for instance 110 - 111, and leave 110 in
  // place. INT32_MAX from the end would be 2147483747, over the limit; from the start it is
  // exactly the limit, so one step more is refused and -INT32_MAX leads back to 0.
  const Case cases[] = {
      {10, SeekOrigin::kStart, 10},
      {5, SeekOrigin::kCurrent, 15},
      {-15, SeekOrigin::kCurrent, 0},
      {-1, SeekOrigin::kEnd, 99},
      {10, SeekOrigin::kEnd, 110},  // past the end is a position too
      {-1, SeekOrigin::kStart, -1},
      {-111, SeekOrigin::kCurrent, -1},
      {-101, SeekOrigin::kEnd, -1},
      {INT32_MAX, SeekOrigin::kEnd, -1},  // beyond 2 GiB - 1
      {INT32_MAX, SeekOrigin::kStart, INT32_MAX},
      {1, SeekOrigin::kCurrent, -1},
      {-INT32_MAX, SeekOrigin::kCurrent, 0},
  };
  // Follows the handle through the table and changes only on accepted rows.
  long long position = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "distance " << c.distance << " origin "
                                      << static_cast<int>(c.origin));
    // No row expects 12345, so finding it afterwards shows that a refused seek stores nothing.
    std::uint32_t reached = 12345;
    const bool ok = os_.seek(file, c.distance, c.origin, &reached);
    if (c.expected < 0) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(reached, 12345u);
    } else {
      EXPECT_TRUE(ok);
      EXPECT_EQ(reached, c.expected);
      position = c.expected;
    }
    EXPECT_EQ(positionOf(file), position);
  }
  // The position pointer may be null. This seek stands outside the loop because positionOf makes
  // another port call there before the error could be looked at.
  EXPECT_FALSE(os_.seek(file, -1, SeekOrigin::kStart, nullptr));
  EXPECT_EQ(os_.lastError(), port::kErrorNegativeSeek);
  EXPECT_TRUE(os_.close(file));
}

TEST_F(PortFiles, DuplicatesShareThePositionAndCloseSeparately) {
  const std::string path = scratch_.child("shared.bin");
  ASSERT_TRUE(writeFile(path, "0123456789"));
  const FileHandle original = os_.openForRead(path.c_str());
  ASSERT_NE(original, kInvalidHandle);
  const FileHandle copy = os_.duplicate(original);
  ASSERT_NE(copy, kInvalidHandle);
  EXPECT_NE(copy, original);

  // Both handles use one position: the seek to 5 shows through the copy, and three bytes read
  // through the copy put the original at 8.
  ASSERT_TRUE(os_.seek(original, 5, SeekOrigin::kStart, nullptr));
  EXPECT_EQ(positionOf(copy), 5);
  char buffer[3] = {};
  std::uint32_t got = 0;
  ASSERT_TRUE(os_.read(copy, buffer, 3, &got));
  EXPECT_EQ(positionOf(original), 8);

  // Closing one handle must not end the other. The copy goes on from 8, where two bytes are left,
  // so a request for three gives "89".
  ASSERT_TRUE(os_.close(original));
  ASSERT_TRUE(os_.read(copy, buffer, 3, &got));
  EXPECT_EQ(std::string(buffer, got), "89");
  EXPECT_TRUE(os_.isDiskFile(copy));
  EXPECT_TRUE(os_.close(copy));
}

TEST_F(PortFiles, OnlyFilesAreDiskFiles) {
  const std::string path = scratch_.child("disk.bin");
  ASSERT_TRUE(writeFile(path, "x"));
  const FileHandle file = os_.openForRead(path.c_str());
  ASSERT_NE(file, kInvalidHandle);
  EXPECT_TRUE(os_.isDiskFile(file));
  EXPECT_TRUE(os_.close(file));

  // Both pipe ends belong to the test once makePipe succeeds, and are closed through the port like
  // file handles.
  port_test::Pipe pipe;
  ASSERT_TRUE(port_test::makePipe(&pipe));
  EXPECT_FALSE(os_.isDiskFile(pipe.readEnd));
  EXPECT_TRUE(os_.close(pipe.readEnd));
  EXPECT_TRUE(os_.close(pipe.writeEnd));
}

#ifdef _WIN32
// POSIX has no share modes; Windows enforces them between openers.
TEST_F(PortFiles, FilesBeingCreatedAreSharedWithNobody) {
  const std::string path = scratch_.child("locked.bin");
  const FileHandle writer = os_.createForWrite(path.c_str(), port::kAttrNormal);
  ASSERT_NE(writer, kInvalidHandle);
  EXPECT_EQ(os_.openForRead(path.c_str()), kInvalidHandle);
  EXPECT_EQ(os_.lastError(), 32u);  // ERROR_SHARING_VIOLATION
  EXPECT_EQ(os_.createForWrite(path.c_str(), port::kAttrNormal), kInvalidHandle);
  ASSERT_TRUE(os_.close(writer));

  // Readers share with readers, not with a writer.
  const FileHandle first = os_.openForRead(path.c_str());
  const FileHandle second = os_.openForRead(path.c_str());
  EXPECT_NE(first, kInvalidHandle);
  EXPECT_NE(second, kInvalidHandle);
  // With two readers open, creating the file anew has to fail, since it would empty the file under
  // them.
  EXPECT_EQ(os_.createForWrite(path.c_str(), port::kAttrNormal), kInvalidHandle);
  EXPECT_TRUE(os_.close(first));
  EXPECT_TRUE(os_.close(second));
}

// Another program's reader that does not share deletion keeps the file
// where it is: it cannot be moved aside while open.
TEST_F(PortFiles, AFileOpenWithoutDeleteSharingCannotBeMoved) {
  const std::string path = scratch_.child("held.bin");
  ASSERT_TRUE(port_test::writeFile(path, "held"));
  // The port's own reader plays the other program here. The same move succeeds once it is closed,
  // so the open handle is all that blocked it.
  const FileHandle reader = os_.openForRead(path.c_str());
  ASSERT_NE(reader, kInvalidHandle);
  EXPECT_FALSE(os_.moveFile(path.c_str(), scratch_.child("moved.bin").c_str()));
  EXPECT_EQ(os_.lastError(), port::kErrorSharingViolation);
  ASSERT_TRUE(os_.close(reader));
  EXPECT_TRUE(os_.moveFile(path.c_str(), scratch_.child("moved.bin").c_str()));
}
#endif

}  // namespace
