// What the start of the program settled for this run, for the handlers: the
// options the image carries (segment/setup_options.h), the install folder
// the command line named and the log it asked for. The flow keeps no state
// of its own; these are fixed before the window is built and read by the
// handlers as they read the stored constants. Without a call to
// setRunSettings every setting has its default: a window, the machine's
// folders, no log.
#pragma once

#include <string>

#include "app/flow/install_log.h"
#include "segment/setup_options.h"

namespace app::flow {

struct RunSettings {
  segment::SetupOptions options;  // unattended runs, the install's scope
  std::string directory;          // /D=: the install folder proposed; empty: the default
  InstallLog* log = nullptr;      // /LOG=: the steps are written there; null: no log
};

const RunSettings& runSettings();
void setRunSettings(const RunSettings& settings);

// What a close of the window before the install has ended gives: 1 when
// the setup takes unattended runs (a script must tell it from success), 0
// otherwise, as always.
std::int32_t cancelledExitCode();

}  // namespace app::flow
