// The close handler: ends the program at once; an archive file already
// written stays and no shortcut is made.
#include "app/flow/flow.h"

namespace app::flow {

void onCloseClicked(platform::Platform& platform) { platform.endProgram(0); }

}  // namespace app::flow
