// Windows' reading of names (see windows_names.h).
#include "port/windows_names.h"

#include <cstdint>

#include "port/characters.h"

namespace port {
namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// A double-byte letter's lower-case form, by its code page 936 bytes: the
// upper and lower rows of each alphabet lie a fixed trail distance apart.
void lowerDoubleByte(std::uint8_t lead, std::uint8_t* trail) {
  struct Row {
    std::uint8_t lead, firstUpper, lastUpper;
    int toLower;
  };
  static constexpr Row kRows[] = {
      {0xA3, 0xC1, 0xDA, 0x20},   // full-width A-Z
      {0xA6, 0xA1, 0xB8, 0x20},   // Greek capitals
      {0xA7, 0xA1, 0xC1, 0x30},   // Cyrillic capitals
      {0xA2, 0xF1, 0xFA, -0x50},  // Roman numerals I-X (the small row has no XI, XII)
  };
  for (const Row& row : kRows) {
    if (lead == row.lead && *trail >= row.firstUpper && *trail <= row.lastUpper) {
      *trail = static_cast<std::uint8_t>(*trail + row.toLower);
      return;
    }
  }
}

}  // namespace

bool hasTrailingDotOrSpace(const char* component, std::size_t length) {
  if (length == 0) return false;
  const std::string name(component, length);
  if (name == "." || name == "..") return false;
  // The last character, read from the start: a trail byte 0x2E or 0x20 is
  // part of a double-byte character.
  char last = '\0';
  for (std::size_t at = 0; at < length; at += codePage936CharacterLength(component, at, length)) {
    last = codePage936CharacterLength(component, at, length) == 1 ? component[at] : '\0';
  }
  return last == '.' || last == ' ';
}

std::string windowsNameKey(const std::string& path) {
  std::string key;
  std::size_t componentStart = 0;  // in key
  std::size_t keptLength = 0;      // key's length without the component's trailing dots and spaces
  const auto endComponent = [&] {
    const std::string component = key.substr(componentStart);
    if (component != "." && component != "..") key.resize(keptLength);
  };
  for (std::size_t at = 0; at < path.size();) {
    const std::size_t length = codePage936CharacterLength(path.data(), at, path.size());
    if (length == 2) {
      std::uint8_t trail = static_cast<std::uint8_t>(path[at + 1]);
      lowerDoubleByte(static_cast<std::uint8_t>(path[at]), &trail);
      key.push_back(path[at]);
      key.push_back(static_cast<char>(trail));
      keptLength = key.size();
    } else if (isSeparator(path[at])) {
      endComponent();
      key.push_back(path[at]);
      componentStart = keptLength = key.size();
    } else {
      const char c = path[at];
      key.push_back(asciiLower(c));
      if (c != '.' && c != ' ') keptLength = key.size();
    }
    at += length;
  }
  endComponent();
  return key;
}

}  // namespace port
