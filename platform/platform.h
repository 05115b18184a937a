// What a program's handlers call: the component platform's interface.
// Handlers address a property by (window id, control id, property number)
// and call the platform's commands; they never see an OS window. The Win32
// platform (platform/win32/) is the real implementation; tests drive
// handlers with a recording fake.
//
// Every operation reports failure through its result and shows no message;
// only fatal conditions (a window that cannot be built, memory that cannot
// be had) are reported by the platform, which then ends the program.
//
// Sections: addresses; outcomes of the install commands; the interface
// (properties, waiting, file commands, the shell, processes, components,
// the install transaction, messages, ending).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/install_transaction.h"
#include "platform/value.h"
#include "zip_component/component_host.h"

namespace platform {

// ---- Addresses ------------------------------------------------------------------------

struct ControlAddress {
  std::uint32_t windowId;
  std::uint32_t controlId;  // a control id, or the window's element id
  std::int32_t property;
};

// Non-visual components (the ZIP component) and the outcome of firing any
// event: the types the extract operation's host interface defines.
using zip_component::ComponentInstance;
using zip_component::ComponentReference;
using zip_component::EventOutcome;

// ---- Outcomes of the install commands -------------------------------------------------

// What the write-to-file command did.
struct WriteOutcome {
  bool written;      // every byte is in the file and the file is closed
  bool fileTouched;  // the file was created or truncated by this call (false:
                     // anything at the name was left as it was)
  std::string reason;  // the system's words for the failure; empty on success
};

// What the ZIP component's extract operation did.
struct ExtractOutcome {
  std::int32_t result;  // 1 done, 0 failed part way, -1 inputs refused
  std::string reason;   // the system's words for a failure; empty on success
  std::string link;     // the link an entry's way went through (nothing was
                        // written through it); empty for any other outcome
};

// What checking the program's own file against its recorded checksum found.
enum class ProgramFileCheck {
  kMatches,      // the file is as it was built (or signed)
  kNotRecorded,  // the header records no checksum (0): nothing was compared
  kDamaged,      // the file differs from its checksum, or cannot be read whole
};

// What the folder dialog gave.
struct FolderChoice {
  enum class Outcome {
    kChosen,        // `path` is the chosen folder
    kCancelled,     // cancelled, or an item with no file-system path
    kNameUnusable,  // a folder whose path code page 936 cannot hold
  };
  Outcome outcome = Outcome::kCancelled;
  std::string path;
};

// ---- Removal and upgrade (a product built with an uninstaller) -------------------------

// What Windows' list of installed programs shows of a product, and where it
// is: the uninstall entry's values (platform/win32/uninstall_entry.h).
struct UninstallEntry {
  std::string id;              // the entry's key name
  bool perUser = false;        // HKCU instead of HKLM
  std::string displayName;
  std::string displayVersion;
  std::string publisher;
  std::string displayIcon;     // the installed program
  std::string folder;          // the install folder, ending with '\'
  std::string aboutUrl;        // https, or empty: no URLInfoAbout
  std::string installDate;     // YYYYMMDD
  std::uint32_t estimatedSizeKiB = 0;
};

// An installed version of a product, as its uninstall entry gives it.
struct InstalledProduct {
  std::string folder;   // InstallLocation
  std::string version;  // DisplayVersion
};

// What writing the uninstaller, the install record and the entry did.
struct UninstallWrite {
  bool written = true;
  std::string path;    // the file or the registry key that could not be written
  std::string reason;  // the system's words
};

// What removing an installed product did.
struct RemovalOutcome {
  enum class Result {
    kRemoved,        // everything the record listed is gone, and the entry and the record
    kNoRecord,       // no install record in the folder (path)
    kRecordDamaged,  // the record does not add up, or a later layout's (path)
    kNotAllRemoved,  // notRemoved could not be deleted; the entry, record and uninstaller stay
  };
  Result result = Result::kRemoved;
  std::string path;
  std::string id;                        // the record's id, once read
  std::vector<std::string> notRemoved;
};

// Special-folder kinds getSpecialFolder knows.
inline constexpr std::int32_t kDesktopFolder = 3;  // the current user's desktop directory
inline constexpr std::int32_t kLocalAppDataFolder = 28;  // the current user's local application data

// ---- The interface ----------------------------------------------------------------------

class Platform : public zip_component::ComponentHost {
 public:
  virtual ~Platform() = default;

  // Properties.
  // The property's current value: an integer for geometry, a copy of a text.
  // None when no element or property answers to the address.
  virtual Value getProperty(const ControlAddress& address) = 0;
  // Writes a property with immediate effect: `visible` hides or shows the
  // control (a hidden one is neither drawn nor given input), `width` resizes
  // it keeping its left edge and height (clamped to 0..32627), a text
  // changes what is drawn; an absent text counts as empty. The screen is
  // repainted when messages are next dispatched. Unknown addresses and
  // values of the wrong type change nothing.
  virtual void setProperty(const ControlAddress& address, const Value& value) = 0;

  // Waiting.
  // Returns once at least `milliseconds` have passed, dispatching every
  // pending message meanwhile, so the window repaints and handlers run
  // nested inside the waiting one; 0 or less returns at once. A quit
  // request (the last window was closed) ends the wait early and is left in
  // the queue: the result is then false, and the caller, whose controls are
  // gone, is to end the program.
  virtual bool delay(std::int32_t milliseconds) = 0;
  // Milliseconds since some fixed point (GetTickCount): for measuring a span
  // of under 49 days, the difference of two readings taken modulo 2^32.
  virtual std::uint32_t tickCount() = 0;

  // File commands (through the OS port).
  // Creates one directory whose parent exists (CreateDirectoryA); false when
  // anything exists at the path or the parent is missing.
  virtual bool createDirectory(const char* path) = 0;
  // True when a file or a directory exists at the path (FindFirstFileA finds
  // an entry); false otherwise, also for a missing drive or medium.
  virtual bool pathExists(const char* path) = 0;

  // True when the file or directory at the path is itself a link to another
  // place: a reparse point (junction or symbolic link) on Windows. Links
  // among the directories before it are not looked at; a drive root and a
  // missing path are no links.
  virtual bool isLink(const char* path) = 0;

  // Writes the bytes of the stored byte block at `byteBlock` to `path`
  // (platform/write_file.h) in one request.
  virtual WriteOutcome writeToFile(const char* path, const std::uint8_t* byteBlock) = 0;
  // Reads the program's own file whole and compares its image checksum with
  // the one its PE header records (image/image_file_check.h). Blocks
  // without dispatching messages.
  virtual ProgramFileCheck checkProgramFile() = 0;
  // Deletes one file (DeleteFileA); false when there is none.
  virtual bool deleteFile(const char* path) = 0;
  // Bytes the current user may still write on the drive that holds
  // `directory` (GetDiskFreeSpaceExW); none when the system cannot tell.
  virtual std::optional<std::uint64_t> freeSpace(const char* directory) = 0;

  // The shell.
  // Shows the shell's folder browser (SHBrowseForFolderW: `title` as the
  // instruction, an edit box, folders only, the whole namespace, nothing
  // preselected), owned by the active window, with every top-level window
  // of the program disabled while it is open. Gives the chosen item's
  // file-system path (a drive root ends in '\'); cancelled when the user
  // cancels or the item has no file-system path; name unusable when code
  // page 936 cannot hold that path.
  virtual FolderChoice browseForFolder(const char* title) = 0;

  // The file-system path of a special folder (kDesktopFolder:
  // SHGetSpecialFolderPathW with CSIDL_DESKTOPDIRECTORY, kLocalAppDataFolder
  // with CSIDL_LOCAL_APPDATA, not created when missing); none when the shell cannot give it, code page 936 cannot hold
  // it, or the kind is unknown.
  virtual std::optional<std::string> getSpecialFolder(std::int32_t kind) = 0;
  // Saves a shell link (IShellLinkW through IPersistFile) at `file`: the
  // target, show command SW_SHOW, the description and the working
  // directory; arguments only when not empty; no icon or hotkey. Needs COM
  // on this thread.
  virtual bool createShortcut(const char* file, const char* target, const char* description,
                              const char* arguments, const char* workingDirectory) = 0;

  // Processes.
  // Starts a process from `commandLine` alone (CreateProcessW: no inherited
  // handles, no flags, this process's environment and current directory,
  // its first window shown normally). With `wait` it waits for the process
  // to end; without, until it is ready for input or 1000 ms have passed
  // (WaitForInputIdle). The new process has this process's rights.
  virtual bool runProgram(const char* commandLine, bool wait) = 0;
  // True when this process runs with an elevated token (TokenElevation).
  virtual bool isElevated() = 0;
  // Starts `program` (a path, not quoted) with the logged-on user's normal
  // rights: the desktop shell's own process starts it (IShellWindows ->
  // the desktop's IShellDispatch2::ShellExecute), in this process's current
  // directory, shown normally. False when the shell cannot be reached or
  // refuses.
  virtual bool runProgramAsUser(const char* program) = 0;

  // Components.
  // The services of zip_component::ComponentHost: resolving (window id,
  // component id) to the instance, none when nothing answers to it; firing
  // the handler bound to (component, event index) with the event's one
  // integer argument; testing that an instance's OS window exists.

  // The ZIP component's extract operation (zip_component/extract_operation.h)
  // on `component`, through the component services above.
  virtual ExtractOutcome extractArchive(ComponentReference component, const char* archivePath,
                                        const char* destination) = 0;

  // The install transaction (platform/install_transaction.h), one at a
  // time: begun before the archive file `archiveFile` is written and the
  // archive unpacked into `destination`, then committed, or rolled back
  // after a failure, which gives the paths that could not be put back.
  virtual InstallBegin beginInstall(const char* destination, const char* archiveFile,
                                    const std::uint8_t* byteBlock) = 0;
  virtual bool commitInstall() = 0;
  virtual std::vector<std::string> rollBackInstall() = 0;
  // Puts back what a setup ended in the middle of an install left in
  // `directory` (platform/undo_leftovers.h), as beginInstall does first:
  // kNone when there was nothing or all of it is back.
  virtual InstallBegin putBackLeftovers(const char* directory) = 0;

  // Long work.
  // Runs `work` while the window answers: on a thread of its own (COM
  // initialised there) while this thread dispatches messages, and returns
  // when it has ended. Platform commands called from it run on that thread,
  // except the component services, which go back to the window's thread. A
  // close meanwhile becomes a stop request (stopRequested).
  virtual void whileAnswering(const std::function<void()>& work) = 0;

  // Removal and upgrade (only a product built with an uninstaller asks for
  // these; the defaults answer as for a system without any).
  // The installed version of the product `id`, from its uninstall entry.
  virtual std::optional<InstalledProduct> findInstalled(const char* id, bool perUser) {
    (void)id, (void)perUser;
    return std::nullopt;
  }
  // True when the folder holds any file or folder.
  virtual bool holdsEntries(const char* folder) {
    (void)folder;
    return false;
  }
  // The id in the install record of `folder` (ending with '\'); none when
  // there is no readable record there.
  virtual std::optional<std::string> recordedId(const char* folder) {
    (void)folder;
    return std::nullopt;
  }
  // Before beginInstall: the next install also writes the uninstaller and
  // the install record into `entry.folder`, and, when the folder holds an
  // install record of the same id, moves the files only that version had
  // aside in the transaction (deleted by its commit, back after a rollback).
  virtual void planUninstall(const UninstallEntry& entry, const char* shortcut) {
    (void)entry, (void)shortcut;
  }
  // After the unpacking, inside the transaction: writes the uninstaller,
  // the install record (the product's files and directories, the shortcut)
  // and the uninstall entry, which the transaction's rollback takes back.
  virtual UninstallWrite writeUninstall() { return {}; }
  // Removes the product installed in `folder` (ending with '\') by its
  // install record (platform/removal.h); when all of it went, also the
  // uninstall entry and the record.
  virtual RemovalOutcome removeInstalled(const char* folder) {
    (void)folder;
    return {RemovalOutcome::Result::kNoRecord, "", "", {}};
  }
  // Shows a question with Yes and No buttons, owned by the active window;
  // true for Yes.
  virtual bool askYesNo(const char* title, const char* text) {
    (void)title, (void)text;
    return false;
  }

  // Messages.
  // Shows a message box with an error icon and an OK button, owned by the
  // active window of this program, and returns when the user closes it.
  virtual void showMessage(const char* title, const char* text) = 0;

  // Ending.
  // Releases the windows and ends the process with `exitCode`. The real
  // platform does not return, except while the check of the program file,
  // the write or the extraction runs (they run off the window's thread and
  // the window answers meanwhile, so the close button's handler can run):
  // then the close is kept as a stop request (stopRequested) and the call
  // returns. A test double may return too, so a caller does nothing after it.
  virtual void endProgram(std::int32_t exitCode) = 0;

  // The exit code a close of the window ends the program with (its close
  // button, Esc, the system's close): 0 until set. A setup that takes
  // unattended runs sets 1 (cancelled) until its install has ended.
  virtual std::int32_t closeExitCode() = 0;
  virtual void setCloseExitCode(std::int32_t exitCode) = 0;

  // stopRequested(), declared by zip_component::ComponentHost (whose
  // extraction tests it after each entry): true once the window was closed
  // (its close button, Esc, the system) while long work ran: the check of
  // the program file, a step of the install transaction, the write, the
  // extraction, or work given to whileAnswering. The extraction has then stopped
  // after the entry it was on, and the caller is to undo what it did and
  // end the program.
};

}  // namespace platform
