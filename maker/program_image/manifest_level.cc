// The manifest's execution level (see manifest_level.h).
#include "maker/program_image/manifest_level.h"

namespace maker {
namespace {

inline constexpr std::uint16_t kManifestId = 1;
inline constexpr char kElement[] = "<requestedExecutionLevel";
inline constexpr char kAttribute[] = "level=\"";

}  // namespace

bool setManifestLevel(std::vector<Resource>* resources, const std::string& level,
                      std::string* reason) {
  for (Resource& resource : *resources) {
    if (!(resource.type == ResourceKey::number(kResourceManifest)) ||
        !(resource.name == ResourceKey::number(kManifestId))) {
      continue;
    }
    std::string& xml = resource.data;
    const std::size_t element = xml.find(kElement);
    const std::size_t close = element == std::string::npos ? element : xml.find('>', element);
    const std::size_t attribute =
        close == std::string::npos ? close : xml.find(kAttribute, element);
    if (attribute == std::string::npos || attribute > close) break;
    const std::size_t value = attribute + sizeof kAttribute - 1;
    const std::size_t end = xml.find('"', value);
    if (end == std::string::npos || end > close) break;
    xml.replace(value, end - value, level);
    return true;
  }
  *reason = "the stub's manifest names no execution level (requestedExecutionLevel level=\"...\")";
  return false;
}

}  // namespace maker
