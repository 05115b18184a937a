// Reading the unattended run's switches (see switches.h).
#include "app/unattended/switches.h"

#include <cstdint>

#include "port/characters.h"
#include "port/port.h"

namespace app::unattended {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// True when `text` begins with `prefix`, letters of either case.
bool startsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (port::asciiUpper(text[i]) != prefix[i]) return false;
  }
  return true;
}

// A full path of a drive ("X:\...") or a share ("\\server\share...") whose
// characters Windows can keep in a path, read by characters so a trail byte
// is never taken for one of them.
bool isUsableFolder(std::string_view path) {
  const char letter = path.empty() ? '\0' : port::asciiUpper(path[0]);
  const bool drive = path.size() >= 3 && letter >= 'A' && letter <= 'Z' && path[1] == ':' && path[2] == '\\';
  const bool share = path.size() >= 5 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
  if (!drive && !share) return false;
  for (std::size_t i = drive ? 3 : 2; i < path.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(path[i]);
    if (port::isLeadByte(byte) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (byte < 0x20 || std::string_view("<>\"|?*:").find(path[i]) != std::string_view::npos) {
      return false;
    }
  }
  return true;
}

// The value of /LOG= at the start of `rest`: up to the next blank, or
// within double quotes. *used is how much of `rest` it took.
bool readValue(std::string_view rest, std::string* value, std::size_t* used) {
  if (!rest.empty() && rest[0] == '"') {
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return false;
    *value = std::string(rest.substr(1, close - 1));
    *used = close + 1;
    return !value->empty() && (*used == rest.size() || isBlank(rest[*used]));
  }
  std::size_t end = 0;
  while (end < rest.size() && !isBlank(rest[end])) ++end;
  *value = std::string(rest.substr(0, end));
  *used = end;
  return !value->empty() && value->find('"') == std::string::npos;
}

// The switch as given, up to the next blank, for the message.
std::string wordAt(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size() && !isBlank(text[end])) ++end;
  return std::string(text.substr(0, end));
}

}  // namespace

bool readSwitches(std::string_view arguments, Switches* switches, std::string* problem) {
  *switches = Switches{};
  bool logGiven = false;
  std::size_t i = 0;
  for (;;) {
    while (i < arguments.size() && isBlank(arguments[i])) ++i;
    if (i == arguments.size()) return true;
    std::string_view rest = arguments.substr(i);
    std::string_view after;  // what follows a switch given whole in double quotes
    const bool quoted = rest[0] == '"';
    if (quoted) {
      // A switch in quotes, as a script that quotes each word gives it.
      const std::size_t close = rest.find('"', 1);
      if (close == std::string_view::npos ||
          (close + 1 < rest.size() && !isBlank(rest[close + 1]))) {
        *problem = wordAt(rest);
        return false;
      }
      after = rest.substr(close + 1);
      rest = rest.substr(1, close - 1);
    }
    if (startsWith(rest, "/D=")) {
      std::string_view folder = rest.substr(3);
      while (!folder.empty() && isBlank(folder.back())) folder.remove_suffix(1);
      // One trailing '\' goes, but a drive root's.
      if (folder.size() > 3 && port::endsWithSeparator(folder)) folder.remove_suffix(1);
      bool last = true;
      for (char c : after) last = last && isBlank(c);
      if (!last || !isUsableFolder(folder)) {
        *problem = std::string(arguments.substr(i));
        while (!problem->empty() && isBlank(problem->back())) problem->pop_back();
        return false;
      }
      switches->directory = std::string(folder);
      return true;  // the rest of the line was the folder
    }
    const std::size_t taken = quoted ? rest.size() + 2 : 0;  // the quotes and what they hold
    if (startsWith(rest, "/LOG=")) {
      std::size_t used = 0;
      const bool read = quoted ? !(switches->logFile = std::string(rest.substr(5))).empty()
                               : readValue(rest.substr(5), &switches->logFile, &used);
      if (logGiven || !read) {
        *problem = quoted ? std::string(arguments.substr(i, taken)) : wordAt(rest);
        return false;
      }
      logGiven = true;
      i += quoted ? taken : 5 + used;
      continue;
    }
    const std::string word = quoted ? std::string(rest) : wordAt(rest);
    const std::string name = word.size() == 2 ? std::string{word[0], port::asciiUpper(word[1])} : word;
    bool* flag = name == "/S" ? &switches->silent : name == "/?" ? &switches->usage : nullptr;
    if (flag == nullptr || *flag) {
      *problem = quoted ? std::string(arguments.substr(i, taken)) : word;
      return false;
    }
    *flag = true;
    i += quoted ? taken : word.size();
  }
}

}  // namespace app::unattended
