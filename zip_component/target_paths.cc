// The paths extractArchive builds, read by characters (port/characters.h).
#include "zip_component/target_paths.h"

#include <cstddef>
#include <set>

#include "port/characters.h"
#include "port/port.h"
#include "port/undo_folder.h"
#include "port/windows_names.h"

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

// Walks forward from the first byte, because the last byte alone can't tell whether it is a
// character of its own or the second half of a double-byte one. Empty text gives false.
bool endsWithSeparator(const std::string& text) {
  bool lastIsSeparator = false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = characterLength(text, at);
    lastIsSeparator = isSeparatorAt(text, at, length);
    at += length;
  }
  return lastIsSeparator;
}

// Empty text ends with no separator, so it becomes a lone "\".
void appendSeparator(std::string* text) {
  if (!endsWithSeparator(*text)) text->push_back(kSeparator);
}

// `storedName` must be a null-terminated string. The conversion has to come before nameRefusal and
// nameKey, which look for '\' alone and would not split a name at '/'.
std::string convertEntryName(const char* storedName) {
  std::string name(storedName);
  for (char& byte : name) {
    if (byte == '/') byte = kSeparator;
  }
  return name;
}

ExtractFailure nameRefusal(const std::string& convertedName) {
  // The byte at 0 begins a character, so it can't be a trail byte and needs no length test. A
  // stored "/x" arrives here as "\x".
  if (!convertedName.empty() && convertedName[0] == kSeparator) {
    return ExtractFailure::kAbsoluteName;
  }
  // Catches "C:x", which has no separator after the colon, as well as "C:\x".
  if (convertedName.size() >= 2 && convertedName[1] == ':') return ExtractFailure::kDriveName;
  std::size_t componentStart = 0;
  // Runs one step past the last byte so that the component after the last separator is tested too:
  // in "a\.." the separator at 1 closes "a", and the end at 4 closes "..". The length of 1 given
  // to the end then stops the loop.
  for (std::size_t at = 0; at <= convertedName.size();) {
    const bool atEnd = at == convertedName.size();
    const std::size_t length = atEnd ? 1 : characterLength(convertedName, at);
    if (atEnd || isSeparatorAt(convertedName, at, length)) {
      const std::string component = convertedName.substr(componentStart, at - componentStart);
      // Tested before the trailing dot rule, since ".." ends with a dot as well and would
      // otherwise be reported under the wrong reason.
      if (component == "..") return ExtractFailure::kClimbingName;
      if (port::isDeviceName(component.data(), component.size())) {
        return ExtractFailure::kDeviceName;
      }
      if (port::hasTrailingDotOrSpace(component.data(), component.size())) {
        return ExtractFailure::kTrailingDotOrSpace;
      }
      componentStart = at + 1;
    }
    at += length;
  }
  return ExtractFailure::kNone;
}

namespace {

// The key Windows finds a converted name by; a directory's without its
// separator, since "a\" and a file "a" are one name.
std::string nameKey(const std::string& convertedName) {
  std::string key = port::windowsNameKey(convertedName);
  if (endsWithSeparator(key)) key.pop_back();
  return key;
}

// The stored name of the first entry before `index` whose key is `key`.
std::string earlierNameWithKey(unzip::ArchiveHandle* archive, std::int32_t index,
                               const std::string& key) {
  unzip::ArchiveEntry entry{};
  // The caller's set holds keys without the names they came from, so the name is searched for
  // again from entry 0. This happens at most once per check, as the caller returns right after it.
  for (std::int32_t earlier = 0; earlier < index; ++earlier) {
    if (unzip::archiveGetEntry(archive, earlier, &entry) == unzip::ARC_OK &&
        nameKey(convertEntryName(entry.name)) == key) {
      return entry.name;
    }
  }
  return "";
}

}  // namespace

ExtractFailure archiveNamesRefusal(unzip::ArchiveHandle* archive, ExtractReport& report) {
  const std::string archiveFileKey = port::windowsNameKey(port::kArchiveFileName);
  std::set<std::string> seen;  // the keys so far
  unzip::ArchiveEntry entry{};
  for (std::int32_t index = 0; unzip::archiveGetEntry(archive, index, &entry) == unzip::ARC_OK;
       ++index) {
    const std::string name = convertEntryName(entry.name);
    ExtractFailure failure = nameRefusal(name);
    const std::string key = nameKey(name);
    // Equal beginnings are not enough: the key must end there or go on with '\', so a longer file
    // name that merely starts with the archive's name passes. A key shorter than the archive's
    // compares unequal, which keeps the index below in range.
    if (failure == ExtractFailure::kNone &&
        key.compare(0, archiveFileKey.size(), archiveFileKey) == 0 &&
        (key.size() == archiveFileKey.size() || key[archiveFileKey.size()] == '\\')) {
      failure = ExtractFailure::kArchiveFileName;  // the file, or a folder where it goes
    }
    // A key already in the set makes insert report false, so exact duplicates are refused too, as
    // is a file "a" after a directory "a/".
    if (failure == ExtractFailure::kNone && !seen.insert(key).second) {
      failure = ExtractFailure::kNamesTakenAsOne;
      report.path = earlierNameWithKey(archive, index, key);
    }
    if (failure != ExtractFailure::kNone) {
      unzip::archiveGetEntry(archive, index, &entry);  // the entry again, after the search
      report.entryIndex = index;
      report.entryName = entry.name;
      report.failure = failure;
      return failure;
    }
  }
  return ExtractFailure::kNone;
}

bool createDirectoryTree(const std::string& path, ExtractReport& report) {
  std::string tree = path;
  // The added separator gives the last component a prefix of its own: "C:\a\b" yields "C:\",
  // "C:\a\" and "C:\a\b\", in that order, so each parent exists before its child.
  appendSeparator(&tree);
  port::Port& system = port::current();
  for (std::size_t at = 0; at < tree.size();) {
    const std::size_t length = characterLength(tree, at);
    if (isSeparatorAt(tree, at, length)) {
      const std::string prefix = tree.substr(0, at + 1);
      // Creation is tried only where nothing was found, and the error is fetched right after it
      // fails, before another system call can replace it.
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
