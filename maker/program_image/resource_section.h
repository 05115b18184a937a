// A program image's resources as a flat list, read from its resource
// directory and laid out anew as a whole resource section: the three-level
// tree (type, name, language) of directory tables, entries sorted as the
// loader's binary search needs them (named entries first, by name, then
// numbered ones, by number), the names, the data entries and the data.
//
// Sections: the resources; reading them; laying them out.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "image/pe_image.h"

namespace maker {

// ---- The resources -------------------------------------------------------------------

// Resource types the setup program's image has.
inline constexpr std::uint16_t kResourceIcon = 3;        // RT_ICON
inline constexpr std::uint16_t kResourceIconGroup = 14;  // RT_GROUP_ICON
inline constexpr std::uint16_t kResourceVersion = 16;    // RT_VERSION
inline constexpr std::uint16_t kResourceManifest = 24;   // RT_MANIFEST

// A type or a name: a number, or a UTF-16 name as stored (no NUL).
struct ResourceKey {
  std::u16string name;    // empty: numbered
  std::uint16_t id = 0;   // the number when `name` is empty

  static ResourceKey number(std::uint16_t value) { return {{}, value}; }
  friend bool operator==(const ResourceKey&, const ResourceKey&) = default;
};

struct Resource {
  ResourceKey type;
  ResourceKey name;
  std::uint16_t language;  // LANGID; 0 language neutral
  std::uint32_t codePage;  // as the data entry records it
  std::string data;
};

// ---- Reading them ----------------------------------------------------------------------

// The resource section of `image`: its last section when that is where
// the resource directory lies (as the stub is linked), else nullptr.
const image::SectionHeader* lastResourceSection(std::span<const std::uint8_t> image,
                                                const image::PeHeaders& headers);

// Every resource of `image`, in the tree's order. False, with *reason, when
// the resource directory is missing, loops, or points outside the image.
bool readResources(std::span<const std::uint8_t> image, const image::PeHeaders& headers,
                   std::vector<Resource>* resources, std::string* reason);

// ---- Laying them out -------------------------------------------------------------------

// The bytes of a resource section holding `resources`, for a section at
// `sectionRva` (the data entries record addresses). Two resources with the
// same type, name and language: the later one is kept.
std::string layOutResources(const std::vector<Resource>& resources, std::uint32_t sectionRva);

}  // namespace maker
