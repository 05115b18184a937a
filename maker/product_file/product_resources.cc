// The product file's resources (see product_resources.h).
#include "maker/product_file/product_resources.h"

#include <algorithm>
#include <set>

#include "maker/program_image/icon_file.h"
#include "maker/program_image/manifest_level.h"
#include "maker/program_image/version_block.h"
#include "port/little_endian.h"
#include "segment/language_set.h"

namespace maker {
namespace {

inline constexpr std::uint16_t kVersionId = 1;
inline constexpr std::uint32_t kGroupHeaderSize = 6;
inline constexpr std::uint32_t kGroupEntrySize = 14;

bool isDefaultIconGroup(const Resource& resource) {
  return resource.type == ResourceKey::number(kResourceIconGroup) &&
         resource.name.name == kDefaultIconName;
}

// The icon images the stub's DEFAULT_ICON group lists, and that no other
// group lists.
std::set<std::uint16_t> ownImages(const std::vector<Resource>& resources) {
  std::set<std::uint16_t> own, others;
  for (const Resource& resource : resources) {
    if (!(resource.type == ResourceKey::number(kResourceIconGroup))) continue;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(resource.data.data());
    if (resource.data.size() < kGroupHeaderSize) continue;
    const std::uint16_t count = port::le16At(bytes + 4);
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::size_t at = kGroupHeaderSize + kGroupEntrySize * i;
      if (at + kGroupEntrySize > resource.data.size()) break;
      (isDefaultIconGroup(resource) ? own : others).insert(port::le16At(bytes + at + 12));
    }
  }
  for (std::uint16_t id : others) own.erase(id);
  return own;
}

void replaceIcon(const IconFile& icon, std::vector<Resource>* resources) {
  const std::set<std::uint16_t> old = ownImages(*resources);
  std::uint16_t language = 0;
  std::uint32_t codePage = 0;
  for (const Resource& resource : *resources) {
    if (isDefaultIconGroup(resource)) {
      language = resource.language;
      codePage = resource.codePage;
    }
  }
  std::erase_if(*resources, [&](const Resource& resource) {
    return isDefaultIconGroup(resource) ||
           (resource.type == ResourceKey::number(kResourceIcon) && resource.name.name.empty() &&
            old.count(resource.name.id) != 0);
  });
  std::set<std::uint16_t> used;
  for (const Resource& resource : *resources) {
    if (resource.type == ResourceKey::number(kResourceIcon)) used.insert(resource.name.id);
  }
  std::string group;
  port::appendLe16(&group, 0);  // reserved
  port::appendLe16(&group, 1);  // icons
  port::appendLe16(&group, static_cast<std::uint32_t>(icon.images.size()));
  std::uint16_t next = 1;
  for (const IconImage& image : icon.images) {
    while (used.count(next) != 0) ++next;
    used.insert(next);
    group.push_back(static_cast<char>(image.width));
    group.push_back(static_cast<char>(image.height));
    group.push_back(static_cast<char>(image.colourCount));
    group.push_back('\0');
    port::appendLe16(&group, image.planes);
    port::appendLe16(&group, image.bitCount);
    port::appendLe32(&group, static_cast<std::uint32_t>(image.bytes.size()));
    port::appendLe16(&group, next);
    resources->push_back({ResourceKey::number(kResourceIcon), ResourceKey::number(next), language,
                          codePage, image.bytes});
  }
  resources->push_back({ResourceKey::number(kResourceIconGroup), ResourceKey{kDefaultIconName, 0},
                        language, codePage, group});
}

// The manifest's own assembly identity (its first assemblyIdentity) named
// after the product: NAME.Setup, keeping of NAME the letters, digits, '.',
// '-' and '_' an assembly name may hold ("Brisolan.Setup", the stub's own,
// for the default product).
void nameTheManifest(const std::string& name, std::vector<Resource>* resources) {
  std::string identity;
  for (char c : name) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '-' || c == '_';
    if (kept) identity.push_back(c);
  }
  if (identity.empty()) identity = "Product";
  identity += ".Setup";
  for (Resource& resource : *resources) {
    if (!(resource.type == ResourceKey::number(kResourceManifest))) continue;
    const std::string opening = "<assemblyIdentity type=\"win32\" name=\"";
    const std::size_t at = resource.data.find(opening);
    if (at == std::string::npos) continue;
    const std::size_t start = at + opening.size();
    const std::size_t end = resource.data.find('"', start);
    if (end == std::string::npos) continue;
    resource.data.replace(start, end - start, identity);
  }
}

}  // namespace

bool applyProductResources(const ProductFile& product, std::vector<Resource>* resources,
                           std::string* reason) {
  const segment::KnownLanguage* first = segment::knownLanguage(product.languages.front());
  const VersionStrings strings{product.version,   product.productName, product.description,
                               product.company,   product.copyright,   product.comments,
                               first != nullptr ? first->id : kVersionLanguage};
  std::string block;
  if (!buildVersionBlock(strings, &block, reason)) return false;
  std::erase_if(*resources, [](const Resource& resource) {
    return resource.type == ResourceKey::number(kResourceVersion);
  });
  resources->push_back({ResourceKey::number(kResourceVersion), ResourceKey::number(kVersionId),
                        strings.language, 0, block});
  nameTheManifest(product.name, resources);
  if (product.scope == segment::InstallScope::kUser &&
      !setManifestLevel(resources, kLevelAsInvoker, reason)) {
    return false;
  }
  if (!product.icon.empty()) {
    IconFile icon;
    if (!readIconFile(product.icon, &icon, reason)) return false;
    replaceIcon(icon, resources);
  }
  return true;
}

}  // namespace maker
