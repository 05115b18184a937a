// A recording stand-in for the component platform, for running the flow's
// handlers where no real drives D: and C: exist. Properties are the real
// portable model (window_state.h) of SetupWindow; the file system is a
// small model of drives and directories; the folder dialog and the install
// commands (write, extract, shell, processes, waits) answer from a script.
// Every command is logged in order.
#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/window_state.h"

namespace app::testing {

class FakePlatform final : public platform::Platform {
 public:
  FakePlatform();

  // ---- The file-system model ----
  // A drive such as "D:" exists; `writable` false makes every creation on it fail.
  void addDrive(const std::string& drive, bool writable = true);
  // Something (a file or a directory) exists at `path`.
  void addPath(const std::string& path) { paths_.insert(path); }
  bool exists(const std::string& path) const { return paths_.count(path) != 0; }
  // `path` exists and is a link to another place (a junction or symbolic link).
  void addLink(const std::string& path) {
    paths_.insert(path);
    links_.insert(path);
  }

  // ---- The folder dialog's answers, in order (none: Cancel) ----
  void answerDialog(std::optional<std::string> answer) {
    using Outcome = platform::FolderChoice::Outcome;
    dialogAnswers_.push_back(answer ? platform::FolderChoice{Outcome::kChosen, *answer}
                                    : platform::FolderChoice{Outcome::kCancelled, ""});
  }
  // A folder whose path code page 936 cannot hold.
  void answerDialogWithUnusableName() {
    dialogAnswers_.push_back({platform::FolderChoice::Outcome::kNameUnusable, ""});
  }

  // ---- The install commands' answers ----
  struct Script {
    platform::WriteOutcome write{true, true, ""};
    platform::ExtractOutcome extract{1, "", ""};
    platform::InstallBegin begin{};             // kNone: begun
    bool commits = true;
    std::vector<std::string> notRestored;       // what rollBackInstall could not put back
    std::optional<std::uint64_t> freeBytes = std::uint64_t{1} << 40;
    std::optional<std::string> desktop = std::string("C:\\users\\u\\Desktop");
    std::optional<std::string> localAppData;  // kLocalAppDataFolder's answer
    bool shortcutSaved = true;
    bool elevated = false;
    bool programStarts = true;
    int closedAtDelay = -1;  // the delay call (from 0) during which the window is closed
    // The command ("checkProgramFile", "beginInstall", "writeToFile", "extractArchive",
    // "commitInstall", "rollBackInstall")
    // during which the window is closed: it runs to its end, then
    // stopRequested() is true.
    std::string closedDuring;
    platform::ProgramFileCheck programFile = platform::ProgramFileCheck::kMatches;
    std::uint32_t checkMilliseconds = 0;  // how long checkProgramFile takes on the clock
    // Removal and upgrade.
    std::optional<platform::InstalledProduct> installed;  // the uninstall entry found
    std::set<std::string> foldersWithEntries;             // folders holding files
    std::optional<std::string> recordedId;                // the id of any folder's record
    bool answersYes = false;                              // to askYesNo
    platform::UninstallWrite uninstallWrite{};
    platform::RemovalOutcome removal{};
  } script;

  // ---- What happened ----
  const std::vector<std::string>& log() const { return log_; }
  std::optional<std::int32_t> exitCode() const { return exitCode_; }
  std::string caption(std::uint32_t controlId, std::int32_t number);
  platform::WindowState& window() { return state_; }

  // ---- platform::Platform ----
  platform::Value getProperty(const platform::ControlAddress& address) override;
  void setProperty(const platform::ControlAddress& address, const platform::Value& value) override;
  bool createDirectory(const char* path) override;
  bool pathExists(const char* path) override;
  bool isLink(const char* path) override;
  platform::FolderChoice browseForFolder(const char* title) override;
  bool delay(std::int32_t milliseconds) override;
  std::uint32_t tickCount() override { return clock_; }
  platform::ProgramFileCheck checkProgramFile() override;
  platform::WriteOutcome writeToFile(const char* path, const std::uint8_t* byteBlock) override;
  bool deleteFile(const char* path) override;
  std::optional<std::uint64_t> freeSpace(const char* directory) override;
  std::optional<std::string> getSpecialFolder(std::int32_t kind) override;
  bool createShortcut(const char* file, const char* target, const char* description,
                      const char* arguments, const char* workingDirectory) override;
  bool runProgram(const char* commandLine, bool wait) override;
  bool isElevated() override;
  bool runProgramAsUser(const char* program) override;
  platform::ExtractOutcome extractArchive(platform::ComponentReference component,
                                          const char* archivePath,
                                          const char* destination) override;
  platform::InstallBegin beginInstall(const char* destination, const char* archiveFile,
                                      const std::uint8_t* byteBlock) override;
  bool commitInstall() override;
  std::vector<std::string> rollBackInstall() override;
  platform::InstallBegin putBackLeftovers(const char* directory) override;
  void whileAnswering(const std::function<void()>& work) override;
  void showMessage(const char* title, const char* text) override;
  std::optional<platform::InstalledProduct> findInstalled(const char* id, bool perUser) override;
  bool holdsEntries(const char* folder) override;
  std::optional<std::string> recordedId(const char* folder) override;
  void planUninstall(const platform::UninstallEntry& entry, const char* shortcut) override;
  platform::UninstallWrite writeUninstall() override;
  platform::RemovalOutcome removeInstalled(const char* folder) override;
  bool askYesNo(const char* title, const char* text) override;
  // The entry the last planUninstall was given.
  const platform::UninstallEntry& plannedEntry() const { return planned_; }
  std::optional<platform::ComponentInstance> resolveComponent(
      platform::ComponentReference reference) override;
  platform::EventOutcome fireEvent(platform::ComponentReference component,
                                   std::int32_t eventIndex, std::int32_t argument) override;
  bool windowExists(std::uintptr_t window) override;
  void endProgram(std::int32_t exitCode) override;
  bool stopRequested() override { return stopRequested_; }
  std::int32_t closeExitCode() override { return closeExitCode_; }
  void setCloseExitCode(std::int32_t exitCode) override { closeExitCode_ = exitCode; }

 private:
  void record(std::string entry);

  platform::WindowState state_;
  std::set<std::string> drives_;
  std::set<std::string> readOnlyDrives_;
  std::set<std::string> paths_;
  std::set<std::string> links_;
  std::deque<platform::FolderChoice> dialogAnswers_;
  std::vector<std::string> log_;
  std::optional<std::int32_t> exitCode_;
  int delays_ = 0;
  bool stopRequested_ = false;
  std::int32_t closeExitCode_ = 0;
  std::uint32_t clock_ = 0xFFFFFF00u;  // near the wrap, as a long-running system's
  platform::UninstallEntry planned_;
};

}  // namespace app::testing
