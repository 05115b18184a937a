// Reads and lays out resource sections (see resource_section.h).
//
// Sections: layout constants; reading; laying out.
#include "maker/program_image/resource_section.h"

#include <algorithm>
#include <map>
#include <set>

#include "maker/program_image/alignment.h"
#include "port/little_endian.h"

namespace maker {
namespace {

using port::le16At;
using port::le32At;

// ---- Layout constants --------------------------------------------------------------------

inline constexpr std::uint32_t kResourceDirectoryIndex = 2;  // IMAGE_DIRECTORY_ENTRY_RESOURCE
inline constexpr std::uint32_t kDirectoryTableSize = 16;      // IMAGE_RESOURCE_DIRECTORY
inline constexpr std::uint32_t kDirectoryEntrySize = 8;       // IMAGE_RESOURCE_DIRECTORY_ENTRY
inline constexpr std::uint32_t kDataEntrySize = 16;           // IMAGE_RESOURCE_DATA_ENTRY
inline constexpr std::uint32_t kHighBit = 0x80000000;
inline constexpr std::uint32_t kDataAlignment = 8;

// The resource directory's address and size from the optional header.
bool resourceDirectory(std::span<const std::uint8_t> image, const image::PeHeaders& headers,
                       std::uint32_t* rva, std::uint32_t* size) {
  const std::uint8_t* optional = image.data() + headers.optionalHeaderOffset;
  if (le32At(optional + image::kOptionalNumberOfRvaAndSizes) <= kResourceDirectoryIndex) return false;
  const std::uint8_t* entry = optional + image::kOptionalDataDirectories + 8 * kResourceDirectoryIndex;
  if (entry + 8 > image.data() + image.size()) return false;
  *rva = le32At(entry);
  *size = le32At(entry + 4);
  return *rva != 0 && *size != 0;
}

// ---- Reading -----------------------------------------------------------------------------

class TreeReader {
 public:
  TreeReader(std::span<const std::uint8_t> image, const image::SectionHeader& section,
             std::vector<Resource>* out)
      : image_(image), section_(section), out_(out) {}

  bool read(std::string* reason) {
    if (!table(0, 0, {}, {}, reason)) return false;
    return true;
  }

 private:
  // The section's bytes from `offset` on, `length` of them; nullptr outside.
  const std::uint8_t* at(std::uint64_t offset, std::uint64_t length) const {
    const std::uint64_t raw = std::min(section_.sizeOfRawData, section_.virtualSize);
    if (offset + length > raw || section_.pointerToRawData + raw > image_.size()) return nullptr;
    return image_.data() + section_.pointerToRawData + offset;
  }

  bool key(std::uint32_t word, ResourceKey* out, std::string* reason) const {
    if ((word & kHighBit) == 0) {
      *out = ResourceKey::number(static_cast<std::uint16_t>(word));
      return true;
    }
    const std::uint8_t* length = at(word & ~kHighBit, 2);
    if (length == nullptr) return fail(reason, "a resource name lies outside its section");
    const std::uint16_t count = le16At(length);
    const std::uint8_t* units = at((word & ~kHighBit) + 2, 2ull * count);
    if (units == nullptr) return fail(reason, "a resource name lies outside its section");
    out->name.clear();
    for (std::uint16_t i = 0; i < count; ++i) out->name.push_back(static_cast<char16_t>(le16At(units + 2 * i)));
    out->id = 0;
    return true;
  }

  // Level 0 lists types, 1 names, 2 languages.
  bool table(std::uint32_t offset, int level, const ResourceKey& type, const ResourceKey& name,
             std::string* reason) {
    if (level > 2 || ++tables_ > 4096) return fail(reason, "the resource tree is too deep or loops");
    const std::uint8_t* head = at(offset, kDirectoryTableSize);
    if (head == nullptr) return fail(reason, "a resource table lies outside its section");
    const std::uint32_t count = std::uint32_t{le16At(head + 12)} + le16At(head + 14);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* entry = at(offset + kDirectoryTableSize + kDirectoryEntrySize * i, kDirectoryEntrySize);
      if (entry == nullptr) return fail(reason, "a resource entry lies outside its section");
      ResourceKey here;
      if (!key(le32At(entry), &here, reason)) return false;
      const std::uint32_t target = le32At(entry + 4);
      if (level < 2) {
        if ((target & kHighBit) == 0) return fail(reason, "a resource entry misses its table");
        if (!table(target & ~kHighBit, level + 1, level == 0 ? here : type, level == 1 ? here : name,
                   reason)) {
          return false;
        }
      } else if (!data(target, type, name, here.id, reason)) {
        return false;
      }
    }
    return true;
  }

  bool data(std::uint32_t offset, const ResourceKey& type, const ResourceKey& name,
            std::uint16_t language, std::string* reason) {
    const std::uint8_t* entry = at(offset, kDataEntrySize);
    if (entry == nullptr || (offset & kHighBit) != 0) return fail(reason, "a resource's data entry is missing");
    const std::uint32_t rva = le32At(entry);
    const std::uint32_t size = le32At(entry + 4);
    if (rva < section_.virtualAddress) return fail(reason, "a resource's data lies outside its section");
    const std::uint8_t* bytes = at(rva - section_.virtualAddress, size);
    if (bytes == nullptr) return fail(reason, "a resource's data lies outside its section");
    out_->push_back({type, name, language, le32At(entry + 8),
                     std::string(reinterpret_cast<const char*>(bytes), size)});
    return true;
  }

  static bool fail(std::string* reason, const char* why) {
    *reason = why;
    return false;
  }

  std::span<const std::uint8_t> image_;
  const image::SectionHeader& section_;
  std::vector<Resource>* out_;
  int tables_ = 0;
};

// ---- Laying out ----------------------------------------------------------------------------

// Named keys first, by their UTF-16 units, then numbered ones by number.
struct KeyOrder {
  bool operator()(const ResourceKey& a, const ResourceKey& b) const {
    if (a.name.empty() != b.name.empty()) return !a.name.empty();
    if (!a.name.empty()) return a.name < b.name;
    return a.id < b.id;
  }
};

using Languages = std::map<std::uint16_t, const Resource*>;
using Names = std::map<ResourceKey, Languages, KeyOrder>;
using Types = std::map<ResourceKey, Names, KeyOrder>;

template <typename Children>
std::uint32_t tableSize(const Children& children) {
  return kDirectoryTableSize + kDirectoryEntrySize * static_cast<std::uint32_t>(children.size());
}

template <typename Children>
std::uint32_t namedCount(const Children& children) {
  std::uint32_t named = 0;
  for (const auto& [key, child] : children) named += key.name.empty() ? 0u : 1u;
  return named;
}

std::uint32_t namedCount(const Languages&) { return 0; }

// A directory table's head at `at`; its entries follow it, written by the
// caller. Returns the first entry's offset.
template <typename Children>
std::size_t writeTable(std::string* out, const Children& children, std::size_t at) {
  const std::uint32_t named = namedCount(children);
  port::putLe16(out, at + 12, named);
  port::putLe16(out, at + 14, static_cast<std::uint32_t>(children.size()) - named);
  return at + kDirectoryTableSize;
}

// One directory entry at `at`: its key word and its target. Returns the
// next entry's offset.
std::size_t writeEntry(std::string* out, std::size_t at, std::uint32_t key, std::uint32_t target) {
  port::putLe32(out, at, key);
  port::putLe32(out, at + 4, target);
  return at + kDirectoryEntrySize;
}

// The resources as their tree, by type, name and language; of two with the
// same three, the later.
Types treeOf(const std::vector<Resource>& resources) {
  Types types;
  for (const Resource& resource : resources) types[resource.type][resource.name][resource.language] = &resource;
  return types;
}

// Where each part of the section goes: every table (types, then each type's
// names, then each name's languages), the names, the data entries, the data.
struct Placement {
  std::map<std::u16string, std::size_t> nameAt;  // each name's offset
  std::size_t entriesAt = 0;                     // the first data entry
  std::size_t dataAt = 0;                        // the first resource's data
  std::size_t room = 0;                          // enough for all of it

  // The word an entry stores for `key`: its number, or its name's offset.
  std::uint32_t keyWord(const ResourceKey& key) const {
    return key.name.empty() ? std::uint32_t{key.id}
                            : kHighBit | static_cast<std::uint32_t>(nameAt.find(key.name)->second);
  }
};

Placement placementOf(const Types& types, const std::vector<Resource>& resources) {
  std::size_t tables = tableSize(types);
  std::size_t dataEntries = 0;
  std::set<std::u16string> names;
  for (const auto& [type, typeNames] : types) {
    if (!type.name.empty()) names.insert(type.name);
    tables += tableSize(typeNames);
    for (const auto& [name, languages] : typeNames) {
      if (!name.name.empty()) names.insert(name.name);
      tables += tableSize(languages);
      dataEntries += languages.size();
    }
  }
  Placement placement;
  std::size_t at = tables;
  for (const std::u16string& text : names) {
    placement.nameAt[text] = at;
    at += 2 + 2 * text.size();
  }
  placement.entriesAt = static_cast<std::size_t>(alignUp(at, 4));
  placement.dataAt =
      static_cast<std::size_t>(alignUp(placement.entriesAt + kDataEntrySize * dataEntries, kDataAlignment));
  placement.room = placement.dataAt;
  for (const Resource& resource : resources) placement.room += resource.data.size() + kDataAlignment;
  return placement;
}

// Each name: its length in UTF-16 units, then the units.
void writeNames(std::string* out, const Placement& placement) {
  for (const auto& [text, offset] : placement.nameAt) {
    port::putLe16(out, offset, static_cast<std::uint32_t>(text.size()));
    for (std::size_t i = 0; i < text.size(); ++i) port::putLe16(out, offset + 2 + 2 * i, text[i]);
  }
}

// The table of `children` at `tableAt`, each entry pointing at its child's
// table: the children's tables lie one after the other from *nextTable on,
// which moves past them, and are listed in *childTables in that order.
template <typename Children, typename Child>
void writeParentTable(std::string* out, const Children& children, std::size_t tableAt,
                      const Placement& placement, std::size_t* nextTable,
                      std::vector<const Child*>* childTables) {
  std::size_t entry = writeTable(out, children, tableAt);
  for (const auto& [key, child] : children) {
    entry = writeEntry(out, entry, placement.keyWord(key),
                       kHighBit | static_cast<std::uint32_t>(*nextTable));
    childTables->push_back(&child);
    *nextTable += tableSize(child);
  }
}

// The languages tables from `tableAt` on, each entry pointing at its data
// entry, and each data entry at its resource's data, which is copied after
// the data before it. Returns the end of the last data.
std::size_t writeLanguageTables(std::string* out, const std::vector<const Languages*>& tables,
                                std::size_t tableAt, const Placement& placement,
                                std::uint32_t sectionRva) {
  std::size_t dataEntry = placement.entriesAt;
  std::size_t dataAt = placement.dataAt;
  for (const Languages* languages : tables) {
    std::size_t entry = writeTable(out, *languages, tableAt);
    for (const auto& [language, resource] : *languages) {
      entry = writeEntry(out, entry, language, static_cast<std::uint32_t>(dataEntry));
      port::putLe32(out, dataEntry, sectionRva + static_cast<std::uint32_t>(dataAt));
      port::putLe32(out, dataEntry + 4, static_cast<std::uint32_t>(resource->data.size()));
      port::putLe32(out, dataEntry + 8, resource->codePage);
      out->replace(dataAt, resource->data.size(), resource->data);
      dataAt = static_cast<std::size_t>(alignUp(dataAt + resource->data.size(), kDataAlignment));
      dataEntry += kDataEntrySize;
    }
    tableAt += tableSize(*languages);
  }
  return dataAt;
}

}  // namespace

const image::SectionHeader* lastResourceSection(std::span<const std::uint8_t> image,
                                                const image::PeHeaders& headers) {
  std::uint32_t rva = 0, size = 0;
  if (headers.sections.empty() || !resourceDirectory(image, headers, &rva, &size)) return nullptr;
  const image::SectionHeader& last = headers.sections.back();
  return last.virtualAddress == rva ? &last : nullptr;
}

bool readResources(std::span<const std::uint8_t> image, const image::PeHeaders& headers,
                   std::vector<Resource>* resources, std::string* reason) {
  std::uint32_t rva = 0, size = 0;
  if (!resourceDirectory(image, headers, &rva, &size)) {
    *reason = "it has no resources";
    return false;
  }
  for (const image::SectionHeader& section : headers.sections) {
    if (section.virtualAddress == rva) {
      resources->clear();
      return TreeReader(image, section, resources).read(reason);
    }
  }
  *reason = "its resource directory does not start a section";
  return false;
}

std::string layOutResources(const std::vector<Resource>& resources, std::uint32_t sectionRva) {
  const Types types = treeOf(resources);
  const Placement placement = placementOf(types, resources);
  std::string out(placement.room, '\0');
  writeNames(&out, placement);

  // Tables breadth first: the type table, every names table, every
  // languages table.
  std::size_t nextTable = tableSize(types);
  std::vector<const Names*> nameTables;
  writeParentTable(&out, types, 0, placement, &nextTable, &nameTables);
  std::size_t tableAt = tableSize(types);
  std::vector<const Languages*> languageTables;
  for (const Names* names : nameTables) {
    writeParentTable(&out, *names, tableAt, placement, &nextTable, &languageTables);
    tableAt += tableSize(*names);
  }
  out.resize(writeLanguageTables(&out, languageTables, tableAt, placement, sectionRva));
  return out;
}

}  // namespace maker
