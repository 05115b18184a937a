// The sample product: the same bytes on every run, whatever the thread
// count; it passes the check; and it has the shape of the product it stands
// for, read back through the setup's own reader.
#include "maker/sample/sample_product.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "maker/archive/archive_check.h"
#include "maker/files/file_bytes.h"
#include "support/scratch_dir.h"
#include "unzip/archive.h"

namespace {

using testing_support::ScratchDir;

class SampleProduct : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new ScratchDir;
    for (unsigned threads : {2u, 7u}) {
      maker::BuildOptions options;
      options.threads = threads;
      std::string error;
      const std::string path = dir_->child("sample" + std::to_string(threads) + ".zip");
      ASSERT_TRUE(maker::buildArchive(path.c_str(),
                                        maker::sampleProduct(maker::standInProgram()),
                                        options, &error))
          << error;
    }
  }
  static void TearDownTestSuite() { delete dir_; }
  static std::string path() { return dir_->child("sample2.zip"); }
  // Uses EXPECT because ASSERT needs a function returning void; after a failed read the caller
  // still gets whatever bytes holds.
  static std::string bytesOf(const std::string& path) {
    std::string bytes, error;
    EXPECT_TRUE(maker::readFileBytes(path, &bytes, &error)) << error;
    return bytes;
  }
  static ScratchDir* dir_;
};
ScratchDir* SampleProduct::dir_ = nullptr;

TEST_F(SampleProduct, IsTheSameOnEveryRunAndPassesTheCheck) {
  const std::string first = bytesOf(path());
  // Compared with == inside EXPECT_TRUE, so a mismatch does not print two archives of about 87 MB.
  EXPECT_TRUE(first == bytesOf(dir_->child("sample7.zip"))) << "two builds differ";
  const std::vector<std::string> failures = maker::checkProductArchive(
      reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
  // The streamed message is evaluated only on failure, so front() is never called on an empty
  // vector.
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_NEAR(87e6, static_cast<double>(first.size()), 2e6);
}

TEST_F(SampleProduct, HasTheShapeOfTheProduct) {
  unzip::ArchiveHandle* handle = unzip::archiveOpen(path().c_str(), 0, unzip::KIND_FILE_NAME);
  ASSERT_NE(nullptr, handle);
  int directories = 0, files = 0, big = 0, incompressible = 0, spaces = 0, gbk = 0;
  std::uint64_t unpacked = 0;
  std::uint32_t largest = 0;
  std::map<std::string, int> below, binDirect;  // entries below each top directory
  int topFiles = 0, topDirectories = 0, binDirectories = 0, binFiles = 0;
  unzip::ArchiveEntry entry{};
  // Any result but ARC_OK ends the walk, an error as well as the end of the entries; the exact
  // counts below expose a walk cut short.
  for (std::int32_t i = 0; unzip::archiveGetEntry(handle, i, &entry) == unzip::ARC_OK; ++i) {
    const std::string name = entry.name;
    const bool directory = (entry.attributes & port::kAttrDirectory) != 0;
    // Without its closing slash "Bin/" becomes "Bin" and counts as a top directory, not as an
    // entry below one.
    const std::string bare = directory ? name.substr(0, name.size() - 1) : name;
    const std::size_t slash = bare.find('/');
    if (slash == std::string::npos) {
      directory ? ++topDirectories : ++topFiles;
    } else {
      ++below[bare.substr(0, slash)];
      if (bare.rfind("Bin/", 0) == 0) {
        directory ? ++binDirectories : ++binFiles;
        // The search starts after "Bin/", so "Bin/a" is direct and "Bin/a/b" is not.
        if (bare.find('/', 4) == std::string::npos) ++binDirect[directory ? "dirs" : "files"];
      }
    }
    if (directory) {
      ++directories;
      continue;
    }
    ++files;
    unpacked += entry.uncompressedSize;
    largest = std::max(largest, entry.uncompressedSize);
    big += entry.uncompressedSize > 1048576;
    // An empty file would count here too, since 0 >= 0.
    incompressible += entry.compressedSize >= entry.uncompressedSize;
    spaces += name.find(' ') != std::string::npos;
    // Counts a name once if it has any byte of 0x80 or above.
    gbk += std::any_of(name.begin(), name.end(), [](char c) { return (c & 0x80) != 0; });
  }
  EXPECT_EQ(unzip::ARC_OK, unzip::archiveClose(handle));
  EXPECT_EQ(77, directories);
  EXPECT_EQ(450, files);
  EXPECT_EQ(11, topFiles);
  EXPECT_EQ(4, topDirectories);
  // Entries at any depth, files and directories together: these 512 plus the 15 at the top make
  // 527, which is 77 + 450.
  EXPECT_EQ((std::map<std::string, int>{{"Bin", 119}, {"Data", 289}, {"Docs", 92}, {"Plugins", 12}}),
            below);
  EXPECT_EQ(7, binDirectories);
  EXPECT_EQ(112, binFiles);
  EXPECT_EQ((std::map<std::string, int>{{"dirs", 4}, {"files", 102}}), binDirect);
  EXPECT_EQ(maker::kSampleUnpackedSize, unpacked);
  EXPECT_EQ(maker::kSampleLargestFile, largest);
  EXPECT_EQ(34, big);
  EXPECT_EQ(126, incompressible);
  EXPECT_EQ(1, spaces);
  EXPECT_EQ(1, gbk);
}

}  // namespace
