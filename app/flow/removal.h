// The setup program in its removal role (the uninstaller an install left,
// run from its copy in the temporary folder): the window asks first, in
// the setup's look, with the install folder shown and the browse button
// as the remove button; /S removes without a window. Exit codes: 0
// removed, 1 cancelled, 2 something could not be removed (named in a
// message unless silent; what could go is gone).
#pragma once

#include <string>

#include "platform/platform.h"

namespace app::flow {

inline constexpr int kRemoved = 0;
inline constexpr int kRemovalCancelled = 1;
inline constexpr int kNotAllRemoved = 2;

// The install folder the removal works on (ending with '\'), set before
// the window is built.
void setRemovalFolder(const std::string& folder);
const std::string& removalFolder();

// Removes the product installed in removalFolder() by its record; with
// `silent` false, a failure is shown in one message. Gives the exit code.
int removeProduct(platform::Platform& platform, bool silent);

// Created event of the removal window: the folder in pathLabel, the
// question in hintLabel, the install button hidden.
void onRemovalCreated(platform::Platform& platform);

// Click on the remove button (browseButton): removes, ends with the code.
void onRemoveClicked(platform::Platform& platform);

// Click on closeButton: ends with code 1, nothing removed.
void onRemovalCancelled(platform::Platform& platform);

}  // namespace app::flow
