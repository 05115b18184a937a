// The resource section as laid out: each directory table lists its named
// entries first, by name, then its numbered ones, by number, since the
// loader looks them up by binary search in that order.
#include "maker/program_image/resource_section.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "port/little_endian.h"

namespace {

using maker::Resource;
using maker::ResourceKey;

constexpr std::uint32_t kSubdirectory = 0x80000000u;  // an entry's offset to a table
constexpr std::uint32_t kNamed = 0x80000000u;         // an entry's name is a string

struct Table {
  std::uint16_t named;
  std::uint16_t numbered;
  std::uint32_t entries;  // offset of the first entry
};

Table tableAt(const std::string& section, std::uint32_t at) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(section.data()) + at;
  return {port::le16At(bytes + 12), port::le16At(bytes + 14), at + 16};
}

// The entry's name: its string when named, else "#" and its number.
std::string entryName(const std::string& section, std::uint32_t entry) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(section.data());
  const std::uint32_t field = port::le32At(bytes + entry);
  std::string name = "#";
  if ((field & kNamed) == 0) return name.append(std::to_string(field));
  name.clear();
  const std::uint32_t at = field & ~kNamed;
  for (std::uint16_t i = 0, length = port::le16At(bytes + at); i < length; ++i) {
    name += static_cast<char>(bytes[at + 2 + 2 * i]);
  }
  return name;
}

TEST(ResourceSection, NamedEntriesComeBeforeNumberedOnesInEveryTable) {
  const auto named = [](const char16_t* name) { return ResourceKey{name, 0}; };
  const std::vector<Resource> resources = {
      {ResourceKey::number(24), ResourceKey::number(2), 0, 0, "b"},
      {named(u"ZED"), ResourceKey::number(1), 0, 0, "c"},
      {ResourceKey::number(24), named(u"ZED"), 0, 0, "d"},
      {ResourceKey::number(3), ResourceKey::number(1), 0, 0, "e"},
      {ResourceKey::number(24), named(u"ABC"), 0, 0, "f"},
      {named(u"ALPHA"), ResourceKey::number(1), 0, 0, "g"},
      {ResourceKey::number(24), ResourceKey::number(1), 0, 0, "h"},
  };
  const std::string section = maker::layOutResources(resources, 0x1000);
  const Table types = tableAt(section, 0);
  ASSERT_EQ(types.named, 2);
  ASSERT_EQ(types.numbered, 2);
  std::vector<std::string> order;
  for (std::uint32_t i = 0; i < 4; ++i) order.push_back(entryName(section, types.entries + 8 * i));
  EXPECT_EQ(order, (std::vector<std::string>{"ALPHA", "ZED", "#3", "#24"}));

  const auto* bytes = reinterpret_cast<const std::uint8_t*>(section.data());
  const std::uint32_t type24 = port::le32At(bytes + types.entries + 8 * 3 + 4);
  ASSERT_NE(type24 & kSubdirectory, 0u);
  const Table names = tableAt(section, type24 & ~kSubdirectory);
  ASSERT_EQ(names.named, 2);
  ASSERT_EQ(names.numbered, 2);
  order.clear();
  for (std::uint32_t i = 0; i < 4; ++i) order.push_back(entryName(section, names.entries + 8 * i));
  EXPECT_EQ(order, (std::vector<std::string>{"ABC", "ZED", "#1", "#2"}));
}

}  // namespace
