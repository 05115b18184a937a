// The install without a window (/S): the install folder made (the one /D=
// named, else the default), the program's own file checked, the product
// installed as the install button installs it, the desktop shortcut saved
// and Setup.zip deleted; nothing is started and nothing is shown. Each step
// goes to the run's log (app/flow/run_settings.h) when there is one.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace app::unattended {

// Returns the exit code (app/flow/exit_codes.h): 0 installed, 3 the setup's
// own file is damaged (checked first: nothing written), 4 too little room,
// 5 any other failure (nothing changed, or what could not be put back
// logged).
std::int32_t runSilentInstall(platform::Platform& platform);

}  // namespace app::unattended
