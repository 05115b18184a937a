// The options record after the window look in the payload section: written
// only for options that differ from the defaults, read back, and refused
// when it does not add up.
#include "segment/setup_options.h"

#include <gtest/gtest.h>

#include <string>

#include "maker/product_file/product_payload.h"
#include "segment/payload_records.h"
#include "support/stand_in_segment.h"

namespace {

using segment::InstallScope;
using segment::SetupOptions;

using testing_support::bytesOf;

std::uint32_t sizeOf(const std::string& text) { return static_cast<std::uint32_t>(text.size()); }

// The options with these set and every other at its default.
SetupOptions withOptions(bool unattended, InstallScope scope, bool unpackProgress = false) {
  SetupOptions options;
  options.unattended = unattended;
  options.scope = scope;
  options.unpackProgress = unpackProgress;
  return options;
}

// A payload section as build --product lays it out: segment, look, `options`.
std::string payloadSection(const std::string& options) {
  maker::ProductFile product = maker::defaultProductFile();
  product.logo = std::string("\x89PNG logo", 9);
  return testing_support::standInSegment() + maker::windowLookRecord(product) + options;
}

TEST(SetupOptions, DefaultsWriteNoRecordSoTheSectionKeepsItsBytes) {
  EXPECT_EQ(segment::setupOptionsRecord(SetupOptions{}), "");
  const std::string section = payloadSection("");
  segment::PayloadSection payload;
  payload.options = withOptions(true, InstallScope::kUser);
  ASSERT_TRUE(segment::parsePayloadSection(bytesOf(section), sizeOf(section), &payload));
  EXPECT_TRUE(payload.hasLook);
  EXPECT_FALSE(payload.options.unattended) << "no record: the defaults";
  EXPECT_EQ(payload.options.scope, InstallScope::kMachine);
}

TEST(SetupOptions, EachSetOfOptionsReadsBackAfterTheLook) {
  const SetupOptions sets[] = {withOptions(true, InstallScope::kMachine),
                               withOptions(false, InstallScope::kUser),
                               withOptions(true, InstallScope::kUser),
                               withOptions(false, InstallScope::kMachine, true)};
  for (const SetupOptions& written : sets) {
    const std::string record = segment::setupOptionsRecord(written);
    ASSERT_FALSE(record.empty());
    const std::string section = payloadSection(record);
    segment::PayloadSection payload;
    ASSERT_TRUE(segment::parsePayloadSection(bytesOf(section), sizeOf(section), &payload)) << record;
    const SetupOptions& read = payload.options;
    const segment::WindowLook& look = payload.look;
    EXPECT_EQ(read.unattended, written.unattended) << record;
    EXPECT_EQ(read.scope, written.scope) << record;
    EXPECT_EQ(read.unpackProgress, written.unpackProgress) << record;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(look.logo.bytes), 9),
              std::string("\x89PNG logo", 9))
        << "the look still ends at its logo";
  }
  EXPECT_EQ(segment::setupOptionsRecord(withOptions(true, InstallScope::kUser)),
            std::string("OPTIONS\0unattended\0" "1\0scope\0user\0", 32));
}

TEST(SetupOptions, AnUninstallersOptionsReadBack) {
  SetupOptions written;
  written.uninstall = true;
  written.id = "AtlasWorks.Atlas";
  written.aboutUrl = "https://atlas.example/about";
  written.version = "2.3.0.417";
  written.publisher = "Atlas Works";
  for (const bool removal : {false, true}) {
    written.removal = removal;
    const std::string record = segment::setupOptionsRecord(written);
    SetupOptions read;
    ASSERT_TRUE(segment::parseSetupOptions(bytesOf(record), sizeOf(record), &read)) << record;
    EXPECT_TRUE(read.uninstall);
    EXPECT_EQ(read.id, written.id);
    EXPECT_EQ(read.aboutUrl, written.aboutUrl);
    EXPECT_EQ(read.version, written.version);
    EXPECT_EQ(read.publisher, written.publisher);
    EXPECT_EQ(read.removal, removal);
    EXPECT_FALSE(read.unattended);
  }
}

TEST(SetupOptions, RefusesRecordsThatDoNotAddUp) {
  const std::string tag("OPTIONS\0", 8);
  struct Case {
    const char* label;
    std::string record;
  };
  const Case cases[] = {
      {"another tag", std::string("OPTIONZ\0unattended\0" "1\0", 21)},
      {"no item", tag},
      {"an unknown key", tag + std::string("colour\0blue\0", 12)},
      {"a key twice", tag + std::string("scope\0user\0scope\0user\0", 22)},
      {"a value its key does not take", tag + std::string("scope\0machines\0", 15)},
      {"unattended other than 1", tag + std::string("unattended\0yes\0", 15)},
      {"a progress other than unpack", tag + std::string("progress\0bar\0", 13)},
      {"a value running off the end", tag + std::string("scope\0user", 10)},
      {"a key without a value", tag + std::string("scope\0", 6)},
      {"an empty id", tag + std::string("id\0\0", 4)},
      {"uninstall other than 1", tag + std::string("uninstall\0" "0\0", 12)},
      {"a role other than remove", tag + std::string("role\0install\0", 13)},
  };
  for (const Case& c : cases) {
    SetupOptions options{};
    EXPECT_FALSE(segment::parseSetupOptions(bytesOf(c.record), sizeOf(c.record), &options)) << c.label;
    const std::string section = payloadSection(c.record);
    segment::PayloadSection payload;
    EXPECT_FALSE(segment::parsePayloadSection(bytesOf(section), sizeOf(section), &payload))
        << "in the section: " << c.label;
  }
}

}  // namespace
