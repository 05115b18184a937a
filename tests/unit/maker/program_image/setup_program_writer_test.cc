// The setup program written in pieces is byte for byte the one made in
// memory from the stub and the whole segment (checksum included), for
// archives of odd and even sizes and of more than one copy piece; and the
// size rule around the largest setup program that installs.
#include "maker/program_image/setup_program_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "maker/files/file_bytes.h"
#include "maker/program_image/setup_size_limit.h"
#include "support/forged_stub.h"
#include "support/scratch_dir.h"

namespace {

using testing_support::ScratchDir;

std::span<const std::uint8_t> spanOf(const std::string& bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Bytes that differ from place to place, so a piece out of place shows.
std::string archiveBytes(std::size_t size) {
  std::string bytes(size, '\0');
  std::uint32_t state = static_cast<std::uint32_t>(size);
  for (char& byte : bytes) byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 23);
  return bytes;
}

TEST(SetupProgramWriter, WritesTheBytesOfTheProgramMadeInMemory) {
  ScratchDir dir;
  const std::string stub = testing_support::forgedStub();
  for (const std::size_t size : {std::size_t{1}, std::size_t{4097}, (std::size_t{3} << 19) + 3}) {
    const std::string archive = archiveBytes(size);
    std::string segment, expected, reason, error, written;
    ASSERT_TRUE(maker::buildConstantsSegment(spanOf(archive), &segment, &reason)) << reason;
    ASSERT_TRUE(maker::appendPayloadSection(spanOf(stub), spanOf(segment), &expected, &reason))
        << reason;

    ASSERT_TRUE(maker::writeFileBytes(dir.child("archive.zip"), archive, &error)) << error;
    maker::ArchiveFile file;
    ASSERT_TRUE(file.open(dir.child("archive.zip"), &error)) << error;
    maker::SetupProgramPlan plan;
    ASSERT_TRUE(maker::planSetupProgram(spanOf(stub), file.size(), &plan, &reason)) << reason;
    EXPECT_EQ(expected.size(), plan.size()) << size;
    ASSERT_TRUE(maker::writeSetupProgram(dir.child("Setup.exe"), plan, file, &error)) << error;
    ASSERT_TRUE(maker::readFileBytes(dir.child("Setup.exe"), &written, &error)) << error;
    EXPECT_TRUE(expected == written) << "archive of " << size << " bytes";
  }
}

TEST(SetupSizeLimit, RefusesAProgramAboveTheLargestThatInstallsGivingBothSizes) {
  const std::uint64_t limit = image::kLargestInstallableSetup;
  struct Case {
    std::uint64_t setupSize;
    bool refused;
  };
  for (const Case c : {Case{limit - 1, false}, Case{limit, false}, Case{limit + 1, true},
                       Case{std::uint64_t{2044} * 1000 * 1000, true}}) {
    const std::string refusal = maker::setupSizeRefusal(c.setupSize, c.setupSize - 4096);
    EXPECT_EQ(c.refused, !refusal.empty()) << c.setupSize << ": " << refusal;
  }
  EXPECT_EQ("the setup program would have 2,044,000,000 bytes (the product archive 2,043,995,904), "
            "more than the 2,035,769,344 bytes of the largest setup program that installs; the "
            "archive must lose 8,230,656 bytes",
            maker::setupSizeRefusal(2'044'000'000, 2'043'995'904));
}

}  // namespace
