// The setup flow: the start procedure and the handlers that the window's
// events run. The flow keeps no state of its own: the install directory is
// the caption of pathLabel, the screen is the visibility of its controls.
// It tests no result of the platform and shows no message.
#pragma once

#include "platform/platform.h"

namespace app::flow {

// Runs once before the window is built; does nothing and returns 0.
int startProcedure();

// Created event of SetupWindow: makes the default install directory and
// writes it into pathLabel: "D:\Brisolan" when something exists there after
// trying to create it, otherwise "C:\Program Files (x86)\Brisolan", creating
// "C:\Program Files (x86)" first when it is missing. No creation is tested.
void onCreated(platform::Platform& platform);

// Click on browseButton: asks for a folder. A chosen folder (a drive root
// with its trailing '\') becomes the install directory; Cancel, or an item
// without a file-system path, leaves the install directory as it was.
void onBrowseClicked(platform::Platform& platform);

// Click on closeButton: ends the program with exit code 0, cleaning nothing.
void onCloseClicked(platform::Platform& platform);

}  // namespace app::flow
