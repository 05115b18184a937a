/*
 * Backs the extract tests with a scratch folder on disk and a host that records progress events.
 * Sandbox keeps two spellings of one folder: exists() and read() pass the backslash form to the
 * current port, while write(), isWritable() and modifiedAt() pass the native form to the C++ side.
 * A file written one way can therefore be checked the other way. The host appends each fired
 * event's argument to percentages, and both the handler's event number and stopRequested() follow
 * from that list's length.
 */
#include "unit/zip_component/extract_sandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "port/port.h"
#include "support/zip_forge.h"

namespace extracttest {
namespace fs = std::filesystem;

namespace {

std::string withBackslashes(std::string text) {
  std::replace(text.begin(), text.end(), '/', '\\');
  return text;
}

}  // namespace

// root_ is computed from scratch_, which works because the class declares scratch_ first; members
// are initialised in declaration order.
Sandbox::Sandbox() : root_(withBackslashes(scratch_.path())) {
  EXPECT_TRUE(scratch_.ok());
}

std::string Sandbox::path(const std::string& relative) const {
  return root_ + "\\" + withBackslashes(relative);
}

std::string Sandbox::nativePath(const std::string& relative) const {
  return (fs::path(scratch_.path()) / fs::path(relative)).make_preferred().string();
}

void Sandbox::write(const std::string& relative, const std::string& bytes) const {
  // Folders that already exist are no error here, so several files can go into one folder.
  fs::create_directories(fs::path(nativePath(relative)).parent_path());
  ASSERT_TRUE(zipforge::writeFile(nativePath(relative), bytes)) << relative;
}

bool Sandbox::exists(const std::string& relative) const {
  return port::current().pathExists(path(relative).c_str());
}

std::string Sandbox::read(const std::string& relative) const {
  port::Port& system = port::current();
  const port::FileHandle file = system.openForRead(path(relative).c_str());
  // A file that cannot be opened gives this marker, which a comparison can tell from an empty
  // file's "".
  if (file == port::kInvalidHandle) return "<missing>";
  std::string bytes;
  char piece[4096];
  std::uint32_t got = 0;
  while (system.read(file, piece, sizeof piece, &got) && got > 0) bytes.append(piece, got);
  system.close(file);
  return bytes;
}

bool Sandbox::isWritable(const std::string& relative) const {
  const fs::perms permissions = fs::status(nativePath(relative)).permissions();
  return (permissions & fs::perms::owner_write) != fs::perms::none;
}

std::int64_t Sandbox::modifiedAt(const std::string& relative) const {
  const auto written = fs::last_write_time(nativePath(relative));
  // The file clock's epoch need not be the Unix one, so the time is converted to the system clock
  // before the seconds are counted.
  const auto system = std::chrono::file_clock::to_sys(written);
  return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

std::vector<std::string> Sandbox::tree() const {
  std::vector<std::string> names;
  for (const auto& item : fs::recursive_directory_iterator(scratch_.path())) {
    std::string name = fs::relative(item.path(), scratch_.path()).generic_string();
    if (item.is_directory()) name += "/";
    names.push_back(name);
  }
  // Directory iteration has no defined order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<zip_component::ComponentInstance> RecordingComponentHost::resolveComponent(
    zip_component::ComponentReference reference) {
  if (!resolves) return std::nullopt;
  return zip_component::ComponentInstance{reference, 0x1234};
}

zip_component::EventOutcome RecordingComponentHost::fireEvent(
    zip_component::ComponentReference component, std::int32_t eventIndex, std::int32_t argument) {
  EXPECT_EQ(component.windowId, testing_support::kSetupZipComponent.windowId);
  EXPECT_EQ(component.componentId, testing_support::kSetupZipComponent.componentId);
  EXPECT_EQ(eventIndex, zip_component::kExtractProgressEvent);
  // Recorded before the handler runs, so the first event is number 1, and recorded even when no
  // handler is bound.
  percentages.push_back(argument);
  if (!handlerBound) return {false, false, false};
  if (!handler) return {true, false, false};
  const std::optional<bool> answer = handler(static_cast<int>(percentages.size()), argument);
  // The second flag keeps an explicit false apart from no answer: false gives {true, true, false},
  // nothing gives {true, false, false}.
  return {true, answer.has_value(), answer.value_or(false)};
}

bool RecordingComponentHost::windowExists(std::uintptr_t window) {
  EXPECT_EQ(window, 0x1234u);
  return windowAlive;
}

}  // namespace extracttest
