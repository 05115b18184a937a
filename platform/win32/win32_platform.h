// The component platform on Win32: builds real windows from a definition,
// keeps their properties (window_state.h) and applies every write to the OS
// windows, turns input into the control kinds' reactions and fires the
// bound handlers, runs the message loop and carries out the commands.
//
// Sections: the platform; start-up (the program's whole run, application.cc).
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/install_record.h"
#include "platform/platform.h"
#include "platform/win32/uninstall_entry.h"

namespace platform::win32 {

class BuiltWindow;

// ---- The platform -----------------------------------------------------------------------

class Win32Platform final : public Platform {
 public:
  // `kinds` gives the behaviour of each visual kind; it must outlive the platform.
  explicit Win32Platform(std::span<const KindBehaviour> kinds);
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  // Builds a window from a valid definition: created hidden (borderless,
  // centred when its start position says so, its own taskbar button, the
  // application icon), every control created with its settings, children
  // re-parented, stacked in stored order, shown or hidden as stored; then
  // its created event fires; then, if it still exists and is visible by
  // definition, it is shown and activated. False, with `*problem` set, when
  // it cannot be built (the definition is invalid or the OS refuses).
  bool buildWindow(const WindowDefinition& definition, std::string* problem);

  // Dispatches messages until the last window is gone or endProgram is
  // called from a test; returns the quit code.
  int runMessageLoop();

  // Handles keys the platform owns before dispatching: Esc sends the window
  // a close request when the window's setting says so; Tab keeps the focus
  // in the tab order; Enter and F1 do nothing. True when `message` is used.
  bool preTranslate(const MSG& message);

  // The OS window of an element (the window's element id or a control id);
  // nullptr when there is none. For tests and the commands.
  HWND handleOf(std::uint32_t windowId, std::uint32_t elementId) const;

  // ---- Platform: the window (win32_platform.cc) ----
  Value getProperty(const ControlAddress& address) override;
  void setProperty(const ControlAddress& address, const Value& value) override;
  bool delay(std::int32_t milliseconds) override;
  std::uint32_t tickCount() override;
  void showMessage(const char* title, const char* text) override;
  std::optional<ComponentInstance> resolveComponent(ComponentReference reference) override;
  EventOutcome fireEvent(ComponentReference component, std::int32_t eventIndex,
                         std::int32_t argument) override;
  bool windowExists(std::uintptr_t window) override;
  void endProgram(std::int32_t exitCode) override;
  bool stopRequested() override;
  std::int32_t closeExitCode() override { return closeExitCode_; }
  void setCloseExitCode(std::int32_t exitCode) override { closeExitCode_ = exitCode; }

  // ---- Platform: files (file_commands.cc) ----
  bool createDirectory(const char* path) override;
  bool pathExists(const char* path) override;
  bool isLink(const char* path) override;
  WriteOutcome writeToFile(const char* path, const std::uint8_t* byteBlock) override;
  bool deleteFile(const char* path) override;
  std::optional<std::uint64_t> freeSpace(const char* directory) override;
  ProgramFileCheck checkProgramFile() override;
  InstallBegin beginInstall(const char* destination, const char* archiveFile,
                            const std::uint8_t* byteBlock) override;
  bool commitInstall() override;
  std::vector<std::string> rollBackInstall() override;
  InstallBegin putBackLeftovers(const char* directory) override;
  ExtractOutcome extractArchive(ComponentReference component, const char* archivePath,
                                const char* destination) override;

  // ---- Platform: removal and upgrade (uninstall_commands.cc) ----
  std::optional<InstalledProduct> findInstalled(const char* id, bool perUser) override;
  bool holdsEntries(const char* folder) override;
  std::optional<std::string> recordedId(const char* folder) override;
  void planUninstall(const UninstallEntry& entry, const char* shortcut) override;
  UninstallWrite writeUninstall() override;
  RemovalOutcome removeInstalled(const char* folder) override;
  bool askYesNo(const char* title, const char* text) override;

  // ---- Platform: the shell (shell_commands.cc) ----
  FolderChoice browseForFolder(const char* title) override;
  std::optional<std::string> getSpecialFolder(std::int32_t kind) override;
  bool createShortcut(const char* file, const char* target, const char* description,
                      const char* arguments, const char* workingDirectory) override;

  // ---- Platform: processes (process_commands.cc) ----
  bool runProgram(const char* commandLine, bool wait) override;
  bool isElevated() override;
  bool runProgramAsUser(const char* program) override;

  // ---- Platform: long work (answering_work.cc) ----
  void whileAnswering(const std::function<void()>& work) override { runAnswering(work); }

  // Called by built windows.
  void windowDestroyed();
  // A close request for a window: true when long work is running off the
  // window's thread, which it then asks to stop (the window stays until the
  // caller of that work ends the program); false when it is to go as usual.
  bool closeWhileBusy();
  const KindBehaviour* behaviourOf(Kind kind) const;

 private:
  BuiltWindow* find(std::uint32_t windowId) const;
  void destroyWindows();

  // Long work (answering_work.cc): runs `work` on a thread of its own while
  // this thread dispatches messages, and returns when it has ended. A quit
  // request meanwhile becomes a stop request and is posted again afterwards.
  // Called from the work's thread, or when no thread can be had, it runs
  // `work` in place.
  void runAnswering(const std::function<void()>& work);
  // Runs `call` on the window's thread: in place there, through a sent
  // message from the work's thread.
  void onWindowThread(const std::function<void()>& call);

  // The commands' own work, run through runAnswering (file_commands.cc).
  WriteOutcome writeToFileHere(const char* path, const std::uint8_t* byteBlock);
  ProgramFileCheck checkProgramFileHere();
  ExtractOutcome extractArchiveHere(ComponentReference component, const char* archivePath,
                                    const char* destination);

  std::span<const KindBehaviour> kinds_;
  InstallTransaction install_;
  // The uninstaller's part of the install (uninstall_commands.cc): set by
  // planUninstall, none for a product without one.
  std::optional<UninstallEntry> uninstall_;
  std::string shortcut_;
  InstallRecord previous_;      // the record of the version installed before (same id)
  InstallExtras extras_;        // what the transaction writes and drops besides the product
  std::string archiveFile_;     // the install's archive file, which the finish deletes
  UninstallEntryChange entryChange_;
  std::vector<std::unique_ptr<BuiltWindow>> windows_;
  bool shuttingDown_ = false;
  DWORD windowThread_ = GetCurrentThreadId();  // the thread that made the platform
  HWND callWindow_ = nullptr;                  // message-only: the work's calls to this thread
  bool busy_ = false;                          // long work runs on another thread
  std::atomic<bool> stopRequested_{false};     // the window was asked to close meanwhile
  std::int32_t closeExitCode_ = 0;             // the quit code when the last window goes
};

// ---- Start-up -----------------------------------------------------------------------------

using StartProcedure = int (*)();

// The program's run: initialises COM for this thread (OleInitialize), sets
// the current directory to the folder of the program's own file, runs the
// start procedure (its result is ignored), builds the window (a fatal error
// when it cannot be built) and runs the message loop. Returns the exit code.
int runApplication(const WindowDefinition& definition, std::span<const KindBehaviour> kinds,
                   StartProcedure start);

// Removes the product installed in `folder` (ending with '\') by its install
// record (platform/removal.h), then, when all of it went, its uninstall
// entry and the record; runs on the calling thread.
RemovalOutcome removeInstalledProduct(const char* folder);

// What Platform::removeInstalled runs instead of removeInstalledProduct in
// the uninstaller that hands the removal to its copy (app/win32/removal_relay.h).
using RemovalRelay = RemovalOutcome (*)(const std::string& folder);
void setRemovalRelay(RemovalRelay relay);

// The run without any window (a silent install): prepares the process as
// runApplication does, then gives `run` a platform that has built no window
// (its commands work; its window properties answer none) and returns what
// `run` returns. No window is ever shown.
int runWithoutWindow(std::span<const KindBehaviour> kinds, const std::function<int(Platform&)>& run);

// Reports a fatal condition in a message box and ends the process (code 1,
// unless setFatalExit gave another).
[[noreturn]] void fatal(const std::string& what);
// The exit code of a fatal condition from now on, and whether it is shown
// in a message box first (not for a run that must show nothing).
void setFatalExit(std::int32_t exitCode, bool shown);

// A message box owned by no window (before any exists): `text` under
// `title`, an error or an information icon, an OK button.
void notice(const std::string& title, const std::string& text, bool isError);

}  // namespace platform::win32
