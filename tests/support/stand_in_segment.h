// The constants segment of a stand-in archive, made by the maker's segment
// builder: what the payload section begins with in the tests of the records
// that follow the segment (the window look, the languages, the options).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "maker/program_image/segment_builder.h"

namespace testing_support {

inline const std::uint8_t* bytesOf(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

inline std::string standInSegment() {
  const std::string archive = "PK not really an archive";
  std::string section, reason;
  EXPECT_TRUE(maker::buildConstantsSegment({bytesOf(archive), archive.size()}, &section, &reason))
      << reason;
  return section;
}

}  // namespace testing_support
