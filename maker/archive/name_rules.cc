// Entry name rules (see name_rules.h).
#include "maker/archive/name_rules.h"

#include <cstdint>
#include <cstdio>

#include "maker/text/code_page_936.h"
#include "maker/text/message_encoding.h"
#include "maker/text/utf8.h"
#include "port/characters.h"
#include "port/port.h"
#include "port/undo_folder.h"
#include "port/windows_names.h"

namespace maker {
namespace {

// Decides whether an entry name can be installed on Windows, and prepares names for comparison and
// for messages. nameProblem makes two passes: the first goes character by character and settles
// the encoding and forbidden bytes, the second splits the name at '/' and tests each component.
// The second pass relies on the first: a trail byte is at least 0x40, so a 0x2F byte is a real
// separator.
bool isGbkTrail(std::uint8_t byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

}  // namespace

const char* nameProblem(const std::string& name) {
  if (name.empty()) return "the name is empty";
  if (name.size() > kMaxNameLength) {
    // Static, because the returned pointer must stay valid after the function ends.
    static const std::string tooLong = "the name is longer than " + std::to_string(kMaxNameLength) +
                                       " bytes (the install path would pass MAX_PATH); "
                                       "shorten it or a folder it lies in";
    return tooLong.c_str();
  }
  if (name[0] == '/') return "the name begins with '/'";
  for (std::size_t at = 0, length = 0; at < name.size(); at += length) {
    length = port::codePage936CharacterLength(name.data(), at, name.size());
    const std::uint8_t byte = static_cast<std::uint8_t>(name[at]);
    if (port::isCodePage936LeadByte(byte)) {
      if (length == 1 || !isGbkTrail(static_cast<std::uint8_t>(name[at + 1]))) {
        return "the name is not valid code page 936 (GBK)";
      }
      // 0x5C lies within the trail range, so isGbkTrail lets it through and it needs this test of
      // its own.
      if (name[at + 1] == '\\') {
        return "the name has a double-byte character whose second byte is a backslash (0x5C)";
      }
      continue;
    }
    if (byte == 0xFF) return "the name is not valid code page 936 (GBK)";  // 0x80 is the euro sign
    if (byte < 0x20 || byte == 0x7F) return "the name has a control character";
    if (byte == '\\') return "the name has a backslash; only '/' separates";
    if (byte == ':') return "the name has a colon (a drive letter or a stream)";
    if (byte != '/' && port::isRefusedInNames(static_cast<char>(byte))) {
      return "the name has a character Windows refuses in file names (< > \" | ? *)";
    }
  }
  // Drops one final slash only. "Bin//" gives an end of 4, and since the loop runs while start <=
  // end, the empty component at 4 is still found.
  const std::size_t end = name.back() == '/' ? name.size() - 1 : name.size();
  for (std::size_t start = 0; start <= end;) {
    std::size_t slash = name.find('/', start);
    if (slash == std::string::npos || slash > end) slash = end;
    const std::string component = name.substr(start, slash - start);
    if (component.empty()) return "the name has an empty component ('//')";
    if (component == "." || component == "..") return "the name has a '.' or '..' component";
    if (port::isDeviceName(component.data(), component.size())) {
      return "the name has a component Windows opens as a device (CON, PRN, AUX, NUL, COM1, ...)";
    }
    if (port::hasTrailingDotOrSpace(component.data(), component.size())) {
      return "a part of the name ends with a dot or a space, which Windows drops (it would be "
             "installed under another name)";
    }
    // Only the first component is tested, so the same name deeper down, as in "Bin/Setup.undo", is
    // not refused here.
    if (start == 0 && port::isUndoFolderName(component.data(), component.size())) {
      return "the name begins with Setup.undo, the folder the setup keeps replaced files in";
    }
    if (start == 0 && port::isArchiveFileName(component.data(), component.size())) {
      return "the name begins with Setup.zip, the setup's own archive file, which its finish "
             "deletes";
    }
    start = slash + 1;
  }
  return nullptr;
}

std::string caseFoldedName(const std::string& name) { return port::windowsNameKey(name); }

std::string printableName(const std::string& name) {
  const bool asBytes = messagesInCodePage936();
  std::string out;
  std::size_t at = 0;
  while (at < name.size()) {
    const std::size_t start = at;
    std::uint32_t point = 0;
    const bool character = nextCodePage936Character(name, &at, &point);
    // A backslash is escaped too, so that a literal one cannot be mistaken for the start of an
    // escape.
    if (!character || point < 0x20 || point == 0x7F || point == '\\') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<std::uint8_t>(name[start]));
      out += escape;
      // Exactly one byte is used up per escape, so decoding resumes at the very next byte and the
      // loop always advances.
      at = start + 1;
    } else if (asBytes) {
      out.append(name, start, at - start);
    } else {
      appendUtf8(point, &out);
    }
  }
  return out;
}

}  // namespace maker
