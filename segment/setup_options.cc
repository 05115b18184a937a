// The options record, read and written side by side (see setup_options.h).
#include "segment/setup_options.h"

#include <cstring>
#include <string_view>

namespace segment {
namespace {

// One row per key: how its value is read into the options and written from them.
struct OptionKey {
  const char* key;
  bool (*read)(std::string_view value, SetupOptions* options);
  std::string (*write)(const SetupOptions& options);  // empty: the default, not written
};

// A text option: any value but the empty text, which is its default.
template <std::string SetupOptions::*field>
constexpr OptionKey textKey(const char* key) {
  return {key,
          [](std::string_view value, SetupOptions* options) {
            options->*field = std::string(value);
            return !value.empty();
          },
          [](const SetupOptions& options) { return options.*field; }};
}

// A switch: its one value, `word`, sets the field to `on`; the default is
// written as nothing.
template <auto field, auto on, const char* word>
constexpr OptionKey switchKey(const char* key) {
  return {key,
          [](std::string_view value, SetupOptions* options) {
            options->*field = on;
            return value == word;
          },
          [](const SetupOptions& options) { return std::string(options.*field == on ? word : ""); }};
}

constexpr char kOne[] = "1";
constexpr char kUser[] = "user";
constexpr char kUnpack[] = "unpack";
constexpr char kRemove[] = "remove";

constexpr OptionKey kKeys[] = {
    switchKey<&SetupOptions::unattended, true, kOne>("unattended"),
    switchKey<&SetupOptions::scope, InstallScope::kUser, kUser>("scope"),
    switchKey<&SetupOptions::unpackProgress, true, kUnpack>("progress"),
    switchKey<&SetupOptions::uninstall, true, kOne>("uninstall"),
    textKey<&SetupOptions::id>("id"),
    textKey<&SetupOptions::aboutUrl>("about_url"),
    textKey<&SetupOptions::version>("version"),
    textKey<&SetupOptions::publisher>("publisher"),
    switchKey<&SetupOptions::removal, true, kRemove>("role"),
};

constexpr std::size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];

// The text at `*offset` up to its NUL; false when it runs off the end.
bool nextText(const std::uint8_t* start, std::uint32_t length, std::uint32_t* offset,
              std::string_view* text) {
  const void* nul = std::memchr(start + *offset, 0, length - *offset);
  if (nul == nullptr) return false;
  const auto end = static_cast<std::uint32_t>(static_cast<const std::uint8_t*>(nul) - start);
  *text = std::string_view(reinterpret_cast<const char*>(start + *offset), end - *offset);
  *offset = end + 1;
  return true;
}

}  // namespace

bool parseSetupOptions(const std::uint8_t* start, std::uint32_t length, SetupOptions* options) {
  if (length < sizeof kSetupOptionsTag ||
      std::memcmp(start, kSetupOptionsTag, sizeof kSetupOptionsTag) != 0) {
    return false;
  }
  *options = SetupOptions{};
  bool seen[kKeyCount] = {};
  std::uint32_t offset = sizeof kSetupOptionsTag;
  if (offset == length) return false;  // a record without items is never written
  while (offset < length) {
    std::string_view key, value;
    if (!nextText(start, length, &offset, &key) || !nextText(start, length, &offset, &value)) {
      return false;
    }
    std::size_t row = 0;
    while (row < kKeyCount && key != kKeys[row].key) ++row;
    if (row == kKeyCount || seen[row] || !kKeys[row].read(value, options)) return false;
    seen[row] = true;
  }
  return true;
}

std::string setupOptionsRecord(const SetupOptions& options) {
  std::string items;
  for (const OptionKey& row : kKeys) {
    const std::string value = row.write(options);
    if (value.empty()) continue;
    items.append(row.key).push_back('\0');
    items.append(value).push_back('\0');
  }
  if (items.empty()) return items;
  return std::string(kSetupOptionsTag, sizeof kSetupOptionsTag) + items;
}

}  // namespace segment
