#include "fake_platform.h"

#include <gtest/gtest.h>

#include "app/setup_window.h"
#include "port/own_program_file.h"
#include "segment/constants_segment.h"

namespace app::testing {
namespace {

// "D:\a\b" -> "D:\a"; "D:\a" -> "D:"; a drive root has no parent here. Cut
// by characters: a trail byte 0x5C is no separator.
std::string parentOf(const std::string& path) {
  std::string folder = port::folderOfPath(path);
  if (!folder.empty()) folder.pop_back();  // the separator
  return folder;
}

}  // namespace

FakePlatform::FakePlatform() : state_(setupWindow()) {}

void FakePlatform::addDrive(const std::string& drive, bool writable) {
  // A read-only drive goes into both sets: it still counts as an existing parent, but creating
  // anything on it fails. Names are stored without a backslash, as "D:", to match what parentOf
  // returns.
  drives_.insert(drive);
  if (!writable) readOnlyDrives_.insert(drive);
}

void FakePlatform::record(std::string entry) {
  // Nothing may run once the program has ended.
  EXPECT_FALSE(exitCode_) << "after endProgram: " << entry;
  log_.push_back(std::move(entry));
}

std::string FakePlatform::caption(std::uint32_t controlId, std::int32_t number) {
  std::optional<platform::Value> value = state_.get(controlId, number);
  // A property without a value reads as an empty string, so a test cannot tell it from an empty
  // caption.
  return value ? value->asText() : std::string();
}

platform::Value FakePlatform::getProperty(const platform::ControlAddress& address) {
  EXPECT_EQ(address.windowId, kSetupWindowId);
  // Reads are not logged, so the flow may read a property more or less often without changing the
  // log that a test expects.
  std::optional<platform::Value> value = state_.get(address.controlId, address.property);
  return value ? *value : platform::Value::none();
}

void FakePlatform::setProperty(const platform::ControlAddress& address, const platform::Value& value) {
  EXPECT_EQ(address.windowId, kSetupWindowId);
  // The model is changed before the entry is logged. A refused write fails the test, but is logged
  // all the same.
  platform::Change change = state_.set(address.controlId, address.property, value);
  EXPECT_NE(change, platform::Change::kRefused) << "refused write to property " << address.property;
  const platform::ControlDefinition* control = nullptr;
  for (const platform::ControlDefinition& c : state_.definition().controls) {
    if (c.controlId == address.controlId) control = &c;
  }
  // Log entries use the control's identifier rather than its number, with "?" for an id that the
  // window does not define.
  const std::string name = control == nullptr ? "?" : control->identifier;
  if (address.property == platform::kVisible) {
    record((value.asInteger() != 0 ? "show " : "hide ") + name);
  } else if (address.property == platform::kWidth) {
    record("width " + name + " " + std::to_string(value.asInteger()));
  } else {
    // Other properties are logged by number and value, without the control's name. Text goes in as
    // it is, any other type as an integer.
    record("set " + std::to_string(address.property) + " " +
           (value.type == platform::ValueType::kText ? value.text
                                                     : std::to_string(value.asInteger())));
  }
}

bool FakePlatform::createDirectory(const char* path) {
  record(std::string("createDirectory ") + path);
  std::string parent = parentOf(path);
  std::string drive = std::string(path).substr(0, 2);
  // For "D:\\a\\b" the parent "D:\\a" must be in `paths_`; for "D:\\a" the parent "D:" must be in
  // `drives_`. Missing parents are not created on the way.
  bool parentThere = drives_.count(parent) != 0 || paths_.count(parent) != 0;
  if (exists(path) || !parentThere || readOnlyDrives_.count(drive) != 0) return false;
  paths_.insert(path);
  return true;
}

bool FakePlatform::pathExists(const char* path) {
  record(std::string("pathExists ") + path);
  // Looks in `paths_` only, so a bare drive such as "D:" is not found here unless a test added it
  // as a path.
  return exists(path);
}

bool FakePlatform::isLink(const char* path) {
  record(std::string("isLink ") + path);
  return links_.count(path) != 0;
}

platform::FolderChoice FakePlatform::browseForFolder(const char* title) {
  record(std::string("browseForFolder ") + title);
  // An unexpected dialog fails the test but still returns a default choice, because front() on an
  // empty deque is undefined.
  if (dialogAnswers_.empty()) {
    ADD_FAILURE() << "the folder dialog opened more often than the test answers it";
    return {};
  }
  platform::FolderChoice answer = dialogAnswers_.front();
  dialogAnswers_.pop_front();
  return answer;
}

std::optional<platform::ComponentInstance> FakePlatform::resolveComponent(
    platform::ComponentReference reference) {
  record("resolveComponent");
  return platform::ComponentInstance{reference, 1};
}

platform::EventOutcome FakePlatform::fireEvent(platform::ComponentReference, std::int32_t,
                                               std::int32_t) {
  record("fireEvent");
  return {false, false, false};
}

bool FakePlatform::windowExists(std::uintptr_t) { return true; }

bool FakePlatform::delay(std::int32_t milliseconds) {
  record("delay " + std::to_string(milliseconds));
  // Unsigned, so it wraps: the clock starts 256 below 2^32, and delays of 256 ms in all bring it
  // to 0.
  clock_ += static_cast<std::uint32_t>(milliseconds);
  // The counter goes up on each call. With closedAtDelay 1 the first call returns true and the
  // second false; the default -1 matches no call.
  return delays_++ != script.closedAtDelay;
}

platform::ProgramFileCheck FakePlatform::checkProgramFile() {
  record("checkProgramFile");
  clock_ += script.checkMilliseconds;
  // Only the flag is raised. The scripted result is still returned, so the caller has to ask
  // stopRequested() to notice the closing.
  if (script.closedDuring == "checkProgramFile") stopRequested_ = true;
  return script.programFile;
}

platform::WriteOutcome FakePlatform::writeToFile(const char* path, const std::uint8_t* byteBlock) {
  record(std::string("writeToFile ") + path);
  // Compares addresses, not contents: the flow must pass the payload block itself and not a copy.
  EXPECT_EQ(byteBlock, segment::setupConstants().payloadArchive);
  if (script.closedDuring == "writeToFile") stopRequested_ = true;
  return script.write;
}

bool FakePlatform::deleteFile(const char* path) {
  record(std::string("deleteFile ") + path);
  return true;
}

std::optional<std::uint64_t> FakePlatform::freeSpace(const char* directory) {
  record(std::string("freeSpace ") + directory);
  return script.freeBytes;
}

std::optional<std::string> FakePlatform::getSpecialFolder(std::int32_t kind) {
  record("getSpecialFolder " + std::to_string(kind));
  return kind == platform::kLocalAppDataFolder ? script.localAppData : script.desktop;
}

bool FakePlatform::createShortcut(const char* file, const char* target, const char* description,
                                  const char* arguments, const char* workingDirectory) {
  record(std::string("createShortcut ") + file + " -> " + target + " | " + description + " | " +
         arguments + " | " + workingDirectory);
  return script.shortcutSaved;
}

bool FakePlatform::runProgram(const char* commandLine, bool wait) {
  // " wait" is added only when the caller waits for the program, so the log tells the two kinds of
  // start apart.
  record(std::string("runProgram ") + commandLine + (wait ? " wait" : ""));
  return script.programStarts;
}

bool FakePlatform::isElevated() { return script.elevated; }

bool FakePlatform::runProgramAsUser(const char* program) {
  record(std::string("runProgramAsUser ") + program);
  return script.programStarts;
}

platform::ExtractOutcome FakePlatform::extractArchive(platform::ComponentReference component,
                                                      const char* archivePath,
                                                      const char* destination) {
  // The archive must be extracted through the setup window's own zip component. A wrong id fails
  // the test, but the scripted answer is still given.
  EXPECT_EQ(component.windowId, kSetupWindowId);
  EXPECT_EQ(component.componentId, kZipComponent);
  record(std::string("extractArchive ") + archivePath + " -> " + destination);
  if (script.closedDuring == "extractArchive") stopRequested_ = true;
  return script.extract;
}

platform::InstallBegin FakePlatform::beginInstall(const char* destination, const char* archiveFile,
                                                  const std::uint8_t* byteBlock) {
  record(std::string("beginInstall ") + destination + " " + archiveFile);
  EXPECT_EQ(byteBlock, segment::setupConstants().payloadArchive);
  if (script.closedDuring == "beginInstall") stopRequested_ = true;
  return script.begin;
}

bool FakePlatform::commitInstall() {
  record("commitInstall");
  if (script.closedDuring == "commitInstall") stopRequested_ = true;
  return script.commits;
}

std::vector<std::string> FakePlatform::rollBackInstall() {
  record("rollBackInstall");
  if (script.closedDuring == "rollBackInstall") stopRequested_ = true;
  return script.notRestored;
}

platform::InstallBegin FakePlatform::putBackLeftovers(const char* directory) {
  record(std::string("putBackLeftovers ") + directory);
  return {};
}

void FakePlatform::whileAnswering(const std::function<void()>& work) {
  record("whileAnswering");
  work();
}

void FakePlatform::showMessage(const char* title, const char* text) {
  record(std::string("showMessage ") + title + ": " + text);
}

std::optional<platform::InstalledProduct> FakePlatform::findInstalled(const char* id, bool perUser) {
  record(std::string("findInstalled ") + id + (perUser ? " user" : " machine"));
  return script.installed;
}

bool FakePlatform::holdsEntries(const char* folder) {
  record(std::string("holdsEntries ") + folder);
  return script.foldersWithEntries.count(folder) != 0;
}

std::optional<std::string> FakePlatform::recordedId(const char* folder) {
  record(std::string("recordedId ") + folder);
  return script.recordedId;
}

void FakePlatform::planUninstall(const platform::UninstallEntry& entry, const char* shortcut) {
  record("planUninstall " + entry.folder + " " + shortcut);
  planned_ = entry;
}

platform::UninstallWrite FakePlatform::writeUninstall() {
  record("writeUninstall");
  return script.uninstallWrite;
}

platform::RemovalOutcome FakePlatform::removeInstalled(const char* folder) {
  record(std::string("removeInstalled ") + folder);
  return script.removal;
}

bool FakePlatform::askYesNo(const char* title, const char* text) {
  record(std::string("askYesNo ") + title + ": " + text);
  return script.answersYes;
}

void FakePlatform::endProgram(std::int32_t exitCode) {
  // Logged before the exit code is stored, since record() fails the test once a code is set. A
  // second endProgram is caught by that same check.
  record("endProgram " + std::to_string(exitCode));
  exitCode_ = exitCode;
}

}  // namespace app::testing
