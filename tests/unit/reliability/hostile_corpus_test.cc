// The hostile corpus through extractArchive and the reader. Each case runs in
// a scratch root holding the archive, the process's current directory and a
// destination four levels down, so that every escape that stays on the
// drive lands inside the root; after each case the whole root is walked, and
// the drive's root is checked for the escape marker.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>

#include "port/fault_port.h"
#include "support/hostile_corpus.h"
#include "support/scratch_dir.h"
#include "support/tree_walk.h"
#include "support/zip_forge.h"
#include "tests/support/component_without_handler.h"
#include "unzip/archive.h"
#include "zip_component/extract_operation.h"

namespace hostile {
// Test names carry the label; a failure prints it rather than the bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }
}  // namespace hostile

namespace {

// Written with forward slashes and a closing slash because it is matched against the paths
// walkTree reports, where a directory ends in a slash. The extraction itself gets the same place
// spelled with backslashes.
const std::string kDestination = "l1/l2/l3/dest/";

// Moves the current directory for one case.
class CurrentDirectory {
 public:
  // The old directory is read in the initializer list, before the body changes it. A path that
  // cannot be entered throws here, so no half-made object is left to restore anything.
  explicit CurrentDirectory(const std::string& path) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  // Uses the overload that takes an error code, since an exception leaving a destructor would end
  // the whole test program.
  ~CurrentDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
  }

 private:
  std::filesystem::path saved_;
};

// Keeps 0x20 to 0x7E as they are and writes every other byte as \xNN, so the two bytes 0x61 0xB5
// print as a\xB5. The cast to unsigned char comes first because a negative char would fail the
// range test and print as a sign-extended number.
std::string printable(const std::string& bytes) {
  std::string out;
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    }
  }
  return out;
}

class HostileCorpusTest : public ::testing::TestWithParam<hostile::Case> {};

TEST_P(HostileCorpusTest, ExtractsAsDefinedAndWritesNothingOutsideTheDestination) {
  const hostile::Case& c = GetParam();
  testing_support::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  // Stops at l3: the destination directory itself is left to the extraction, and the walk below
  // accepts it whether or not it appears.
  std::filesystem::create_directories(scratch.nativeChild("l1/l2/l3"));
  std::filesystem::create_directories(scratch.nativeChild("cwd"));
  ASSERT_TRUE(zipforge::writeFile(scratch.nativeChild("archive.zip"), c.archive));

  // No fault is set, so this wrapper only counts. It is declared outside the block because its
  // totals are read after the override has ended.
  port::FaultPort counting(port::current());
  std::int32_t result;
  {
    CurrentDirectory inside(scratch.nativeChild("cwd"));
    port::ScopedPortOverride use(counting);
    testing_support::ComponentWithoutHandler host;
    result = zip_component::extractArchive(host, testing_support::kSetupZipComponent,
                                   scratch.child("archive.zip").c_str(),
                                   scratch.child("l1\\l2\\l3\\dest\\").c_str());
  }
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(counting.openHandleCount(), 0u);
  EXPECT_EQ(counting.liveAllocations(), 0u);

  hostile::Tree found;
  for (const auto& [path, bytes] : testing_support::walkTree(scratch.path())) {
    // Entries below the destination lose its prefix, so l1/l2/l3/dest/a.txt is filed as a.txt.
    // Elsewhere, only the fixed names and the destination's own parents pass: l1/l2/ is a prefix
    // of kDestination, l1/l2/evil.txt is not and is reported.
    if (path.rfind(kDestination, 0) == 0 && path.size() > kDestination.size()) {
      found[path.substr(kDestination.size())] = bytes;
    } else if (path != "archive.zip" && path != "cwd/" && path != kDestination &&
               kDestination.rfind(path, 0) != 0) {
      ADD_FAILURE() << "created outside the destination: " << printable(path);
    }
  }
  // An expected entry without bytes asks only that the path exists; with bytes, the content must
  // match too.
  for (const auto& [path, bytes] : c.tree) {
    const auto at = found.find(path);
    if (at == found.end()) {
      ADD_FAILURE() << "missing from the destination: " << printable(path);
    } else if (bytes && *at->second != *bytes) {
      ADD_FAILURE() << "wrong bytes in " << printable(path);
    }
  }
  // The opposite direction, without which extra files inside the destination would go unnoticed.
  for (const auto& [path, bytes] : found) {
    if (c.tree.count(path) == 0) ADD_FAILURE() << "unexpected in the destination: " << printable(path);
  }
  EXPECT_FALSE(port::current().pathExists((std::string("\\") + hostile::kEscapeMarker).c_str()));
  EXPECT_FALSE(port::current().pathExists((std::string("C:\\") + hostile::kEscapeMarker).c_str()));
}

TEST_P(HostileCorpusTest, ReaderGivesTheDefinedEntryResults) {
  const hostile::Case& c = GetParam();
  unzip::ArchiveHandle* archive = unzip::archiveOpen(
      c.archive.data(), static_cast<std::uint32_t>(c.archive.size()), unzip::KIND_MEMORY);
  // Refusal is a valid outcome for cases marked as not opening, so the null return below is
  // reached only when it was expected.
  ASSERT_EQ(archive != nullptr, c.opens) << "last result 0x" << std::hex
                                         << unzip::archiveLastResult();
  if (archive == nullptr) return;
  unzip::ArchiveEntry entry;
  // Index -1 asks about the archive as a whole, and the entry's index field then holds the number
  // of entries.
  ASSERT_EQ(unzip::archiveGetEntry(archive, -1, &entry), unzip::ARC_OK);
  const std::int32_t count = entry.index;
  // Has to stop the test on a mismatch, because the loop uses the same count to index
  // entryResults.
  ASSERT_EQ(static_cast<std::size_t>(count), c.entryResults.size());
  for (std::int32_t i = 0; i < count; ++i) {
    EXPECT_EQ(unzip::archiveGetEntry(archive, i, &entry),
              c.entryResults[static_cast<std::size_t>(i)])
        << "entry " << i;
  }
  EXPECT_EQ(unzip::archiveClose(archive), unzip::ARC_OK);
}

// GoogleTest wants unique names made of letters, digits and underscores. The index keeps labels
// apart that become equal once replaced: "a-b" and "a b" at 3 and 4 give 3_a_b and 4_a_b.
std::string caseName(const ::testing::TestParamInfo<hostile::Case>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (char ch : info.param.name) {
    name += (std::isalnum(static_cast<unsigned char>(ch)) != 0) ? ch : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, HostileCorpusTest, ::testing::ValuesIn(hostile::corpus()),
                         caseName);

}  // namespace
