// The paths extractArchive builds, read by characters (port/characters.h).
#include "zip_component/target_paths.h"

#include <cstddef>

#include "port/characters.h"
#include "port/port.h"

namespace zip_component {
namespace {

constexpr char kSeparator = '\\';

// Bytes taken by the character at text[at].
std::size_t characterLength(const std::string& text, std::size_t at) {
  return port::characterLength(text.data(), at, text.size());
}

bool isSeparatorAt(const std::string& text, std::size_t at, std::size_t length) {
  return length == 1 && text[at] == kSeparator;
}

}  // namespace

bool endsWithSeparator(const std::string& text) {
  bool lastIsSeparator = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = characterLength(text, at);
    lastIsSeparator = isSeparatorAt(text, at, length);
    at += length;
  }
  return lastIsSeparator;
}

void appendSeparator(std::string* text) {
  if (!endsWithSeparator(*text)) text->push_back(kSeparator);
}

std::string convertEntryName(const char* storedName) {
  std::string name(storedName);
  for (char& byte : name) {
    if (byte == '/') byte = kSeparator;
  }
  return name;
}

ExtractFailure nameRefusal(const std::string& convertedName) {
  if (!convertedName.empty() && convertedName[0] == kSeparator) {
    return ExtractFailure::kAbsoluteName;
  }
  if (convertedName.size() >= 2 && convertedName[1] == ':') return ExtractFailure::kDriveName;
  std::size_t componentStart = 0;
  for (std::size_t at = 0; at <= convertedName.size();) {
    const bool atEnd = at == convertedName.size();
    const std::size_t length = atEnd ? 1 : characterLength(convertedName, at);
    if (atEnd || isSeparatorAt(convertedName, at, length)) {
      const std::string component = convertedName.substr(componentStart, at - componentStart);
      if (component == "..") return ExtractFailure::kClimbingName;
      if (port::isDeviceName(component.data(), component.size())) {
        return ExtractFailure::kDeviceName;
      }
      componentStart = at + 1;
    }
    at += length;
  }
  return ExtractFailure::kNone;
}

bool createDirectoryTree(const std::string& path, ExtractReport& report) {
  std::string tree = path;
  appendSeparator(&tree);
  port::Port& system = port::current();
  for (std::size_t at = 0; at < tree.size();) {
    const std::size_t length = characterLength(tree, at);
    if (isSeparatorAt(tree, at, length)) {
      const std::string prefix = tree.substr(0, at + 1);
      if (!system.pathExists(prefix.c_str()) && !system.createDirectory(prefix.c_str())) {
        // Nothing was found with the trailing separator, which asks for a
        // directory; "already exists" then means something else is there.
        report.systemError = system.lastError();
        report.failure = report.systemError == port::kErrorAlreadyExists
                             ? ExtractFailure::kFileInTheWay
                             : ExtractFailure::kDirectoryNotMade;
        report.path = prefix;
        return false;
      }
    }
    at += length;
  }
  return true;
}

}  // namespace zip_component
