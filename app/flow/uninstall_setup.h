// The install's side of a product built with an uninstaller (the option
// "uninstall"): the installed version's folder proposed, a chosen
// folder that holds other files given the product's own folder inside it,
// the question before an older version goes over a newer one, and the
// uninstaller, install record and uninstall entry planned and written
// inside the install transaction. Without the option each step does
// nothing and the setup behaves as one without an uninstaller.
#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"
#include "segment/setup_options.h"

namespace app::flow {

// The options the program carries: those of the run's settings
// (run_settings.h), which main_win32.cc fixes at start; useSetupOptions
// replaces them alone (a test sets its own). Until then, every option has
// its default.
void useSetupOptions(const segment::SetupOptions& options);
const segment::SetupOptions& setupOptions();

// True when the product is built with an uninstaller.
bool withUninstaller();

// The installed version's folder (its uninstall entry's InstallLocation,
// without a trailing '\' but a drive root's) when it exists; proposed
// instead of the default, in the window and for a silent install.
std::optional<std::string> installedFolder(platform::Platform& platform);

// A folder chosen in the dialog as the install directory: as chosen when
// it is empty, missing, or holds an install of this product; otherwise
// with the product's name appended, so that a removal never takes the
// user's folder with it.
std::string installFolderFor(platform::Platform& platform, const std::string& chosen);

// Before anything is written: the installed version when it is newer than
// this one (the install then asks first, or a silent one refuses).
std::optional<std::string> newerInstalledVersion(platform::Platform& platform);

// Before the transaction begins: tells the platform what the install into
// `directory` writes besides the product, and what the installed version's
// record says it had.
void planUninstallParts(platform::Platform& platform, const std::string& directory);

// After the unpacking, inside the transaction: the uninstaller, the record
// and the entry written; none, or the failure's message once the install
// is rolled back.
std::optional<std::string> writeUninstallParts(platform::Platform& platform);

}  // namespace app::flow
