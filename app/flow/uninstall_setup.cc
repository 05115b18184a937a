// The install's side of a product built with an uninstaller (see
// uninstall_setup.h).
#include "app/flow/uninstall_setup.h"

#include "app/flow/install_size.h"
#include "app/flow/messages.h"
#include "app/flow/run_settings.h"
#include "app/flow/version_order.h"
#include "port/characters.h"
#include "segment/constants_segment.h"

namespace app::flow {
namespace {

// The product's name: the shortcut's description, as the maker's name.
const char* productName() { return segment::setupConstants().shortcutDescription; }

// The same id serves the lookup, the planned entry and the check in installFolderFor, so all three
// must take it from here. An empty option falls back to the product's name.
std::string productId() { return setupOptions().id.empty() ? productName() : setupOptions().id; }

bool perUser() { return setupOptions().scope == segment::InstallScope::kUser; }

// Adds the separator only where it is missing, so "C:\App" and "C:\App\" both become "C:\App\".
std::string withSeparator(std::string folder) {
  if (!port::endsWithSeparator(folder)) folder += '\\';
  return folder;
}

std::optional<platform::InstalledProduct> installed(platform::Platform& platform) {
  return platform.findInstalled(productId().c_str(), perUser());
}

}  // namespace

// Starts from a copy of the current settings, so the directory and the log already set survive the
// change of options.
void useSetupOptions(const segment::SetupOptions& options) {
  RunSettings settings = runSettings();
  settings.options = options;
  setRunSettings(settings);
}
const segment::SetupOptions& setupOptions() { return runSettings().options; }

bool withUninstaller() { return setupOptions().uninstall; }

std::optional<std::string> installedFolder(platform::Platform& platform) {
  if (!withUninstaller()) return std::nullopt;
  const std::optional<platform::InstalledProduct> product = installed(platform);
  if (!product || product->folder.empty()) return std::nullopt;
  std::string folder = product->folder;
  // Longer than three characters means not a bare drive root: "D:\App\" loses its separator, "D:\"
  // keeps it.
  if (folder.size() > 3 && port::endsWithSeparator(folder)) folder.pop_back();  // as the dialog gives a folder
  // An entry may outlast its folder; the caller then falls back to the default directory.
  if (!platform.pathExists(folder.c_str())) return std::nullopt;
  return folder;
}

std::string installFolderFor(platform::Platform& platform, const std::string& chosen) {
  // Without entries in the folder there is nothing of the user's to mix with, so the record is not
  // even looked up.
  if (!withUninstaller() || !platform.holdsEntries(chosen.c_str())) return chosen;
  const std::optional<std::string> id = platform.recordedId(withSeparator(chosen).c_str());
  if (id && *id == productId()) return chosen;
  // Reached when the record is missing or carries another id: "D:\Tools" with other files in it
  // becomes "D:\Tools\" plus the product's name.
  return withSeparator(chosen) + productName();
}

std::optional<std::string> newerInstalledVersion(platform::Platform& platform) {
  if (!withUninstaller()) return std::nullopt;
  const std::optional<platform::InstalledProduct> product = installed(platform);
  // An equal version is not newer, so installing the same one again raises no question; an
  // installed 2.10 over a setup's 2.9 is returned.
  if (!product || compareVersions(product->version, setupOptions().version) <= 0) return std::nullopt;
  return product->version;
}

void planUninstallParts(platform::Platform& platform, const std::string& directory) {
  if (!withUninstaller()) return;
  const segment::SetupConstants& constants = segment::setupConstants();
  platform::UninstallEntry entry;
  entry.id = productId();
  entry.perUser = perUser();
  entry.displayName = productName();
  entry.displayVersion = setupOptions().version;
  entry.publisher = setupOptions().publisher;
  entry.folder = withSeparator(directory);
  // Joined to the directory as passed in, not to entry.folder, so no separator is added between
  // the two.
  entry.displayIcon = directory + constants.programSuffix;
  entry.aboutUrl = setupOptions().aboutUrl;
  // The unpacked product: what the install needs but the archive file, which the finish deletes.
  const std::uint64_t product = bytesNeededToInstall(constants.archive) -
                                onDisk(static_cast<std::uint64_t>(constants.archive.count));
  // Whole KiB with the remainder dropped: 10,000 bytes are entered as 9.
  entry.estimatedSizeKiB = static_cast<std::uint32_t>(product / 1024);
  std::string shortcut;
  const std::optional<std::string> desktop = platform.getSpecialFolder(platform::kDesktopFolder);
  // When the system gives no desktop folder the path stays empty, and the plan is still made with
  // it.
  if (desktop && !desktop->empty()) shortcut = *desktop + constants.shortcutFileSuffix;
  platform.planUninstall(entry, shortcut.c_str());
}

// An empty result means either that there was nothing to write or that the writing succeeded; a
// text means the install has already been undone.
std::optional<std::string> writeUninstallParts(platform::Platform& platform) {
  if (!withUninstaller()) return std::nullopt;
  const platform::UninstallWrite written = platform.writeUninstall();
  if (written.written) return std::nullopt;
  // The rollback runs while the arguments are evaluated, because its own result becomes part of
  // the message.
  return uninstallWriteFailedMessage(written.path, written.reason, undoNote(platform.rollBackInstall()));
}

}  // namespace app::flow
