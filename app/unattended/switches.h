// The command line of a setup that takes unattended runs (the product
// file's `unattended = true`): its switches, read from the text after the
// program's name. A setup built without that key never reads its command
// line.
//
//   /S          silent: no window at all; the install runs to its end
//   /D=PATH     the install folder: the rest of the line, spaces allowed, no
//               quotes; so it comes last
//   /LOG=FILE   a log of the steps, in UTF-8; FILE ends at the next space,
//               or is enclosed in double quotes
//   /?          the usage, in a message box
//
// Switches are separated by spaces or tabs; their letters may be of either
// case; a switch may also be given whole in double quotes ("/D=C:\a b"), as
// a script that quotes every word with a space gives it. Texts are code
// page 936.
#pragma once

#include <string>
#include <string_view>

namespace app::unattended {

struct Switches {
  bool silent = false;    // /S
  bool usage = false;     // /?
  std::string directory;  // /D=: empty when not given
  std::string logFile;    // /LOG=: empty when not given
};

// Reads `arguments` (the command line after the program's name). False, with
// *problem naming the switch as given, for a switch it does not know, one
// given twice, /LOG= or /D= without a value or with a quote left open, and
// a /D= folder that is no full path (a drive letter, ':' and '\', or
// "\\server\share") or holds a character no Windows path can (< > " | ? *,
// a control character, ':' past the drive).
bool readSwitches(std::string_view arguments, Switches* switches, std::string* problem);

// The text after the program's name of a whole command line as Windows
// hands it over: the name ends at the first space or tab, or at the closing
// quote when it begins with one; the spaces after it are skipped.
template <typename Char>
std::basic_string_view<Char> argumentsOf(std::basic_string_view<Char> commandLine) {
  std::size_t i = 0;
  if (!commandLine.empty() && commandLine[0] == Char('"')) {
    i = commandLine.find(Char('"'), 1);
    i = i == std::basic_string_view<Char>::npos ? commandLine.size() : i + 1;
  }
  while (i < commandLine.size() && commandLine[i] != Char(' ') && commandLine[i] != Char('\t')) ++i;
  while (i < commandLine.size() && (commandLine[i] == Char(' ') || commandLine[i] == Char('\t'))) ++i;
  return commandLine.substr(i);
}

}  // namespace app::unattended
