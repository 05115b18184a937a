// The setup program's own command line, after its name, for a setup that
// takes unattended runs (app/unattended/switches.h reads it).
#pragma once

#include <optional>
#include <string>

namespace app {

// The text after the program's name (GetCommandLineW) in code page 936;
// none when code page 936 cannot hold it. *silentAsked tells whether /S (or
// /s) stands among its blank-separated words, which holds also when the
// text cannot be converted.
std::optional<std::string> commandArguments(bool* silentAsked);

}  // namespace app
