// What a setup that takes unattended runs does with its command line, before
// anything is written: run its window as always (no switch, or /D= and
// /LOG= alone), run without a window (/S), show the usage (/?), or refuse a
// bad command line with exit code 2, shown in a message box unless /S asked
// for silence.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/unattended/switches.h"

namespace app::unattended {

enum class StartAction {
  kWindow,   // the window, proposing switches.directory when given
  kSilent,   // no window: the install runs to its end
  kMessage,  // `message` in a box (unless `quiet`), then `exitCode`
};

struct StartPlan {
  StartAction action = StartAction::kWindow;
  Switches switches;
  std::string message;        // kMessage: the usage, after the problem when there is one
  bool quiet = false;         // kMessage under /S: nothing shown
  std::int32_t exitCode = 0;  // kMessage: 0 for /?, 2 for a bad command line
};

// The plan for `arguments` (the command line after the program's name in
// code page 936; none when code page 936 cannot hold it, which is a bad
// command line). `silentAsked` tells whether /S stands among the switches,
// found without reading them, so a command line that cannot be read stays
// quiet when it asks to.
StartPlan planStart(const std::optional<std::string>& arguments, bool silentAsked);

// The usage message: the switches and the exit codes.
std::string usageText();

}  // namespace app::unattended
