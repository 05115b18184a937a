// Test helpers for the extract operation: a scratch folder on the real file
// system, and a unit host that records the progress event like a bound
// handler would.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/component_without_handler.h"
#include "support/scratch_dir.h"
#include "zip_component/component_host.h"

namespace extracttest {

// A scratch folder (removed with all it holds when the sandbox goes) and the
// file operations the extract tests check results with. Paths given to it are relative and may use
// '/'; it answers in the operation's form (with '\') or the native one.
class Sandbox {
 public:
  Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // The folder itself in the operation's form, without a trailing '\'.
  const std::string& root() const { return root_; }
  // root() + '\' + relative, every '/' turned into '\'.
  std::string path(const std::string& relative) const;
  // The same in the form the C library and std::filesystem take.
  std::string nativePath(const std::string& relative) const;

  // Writes a file, making its missing folders first.
  void write(const std::string& relative, const std::string& bytes) const;
  bool exists(const std::string& relative) const;  // through the port
  std::string read(const std::string& relative) const;  // through the port
  bool isWritable(const std::string& relative) const;
  // The modification time as Unix seconds.
  std::int64_t modifiedAt(const std::string& relative) const;
  // Everything below the root, as sorted '/' paths ("dest/a/", "dest/a/b.txt").
  std::vector<std::string> tree() const;

 private:
  testing_support::ScratchDir scratch_;
  std::string root_;
};

// A host whose one component resolves, with a window that exists until the
// handler says otherwise. The handler gets the notification's number (from
// 1) and its percentage and returns a logical value or nothing.
class RecordingComponentHost final : public zip_component::ComponentHost {
 public:
  using Handler = std::function<std::optional<bool>(int number, std::int32_t percentage)>;

  bool resolves = true;        // false: the reference names no component
  bool handlerBound = true;    // false: nothing bound to extractProgress
  bool windowAlive = true;     // the instance's window exists
  Handler handler;             // unset: returns nothing
  std::vector<std::int32_t> percentages;  // one per fired event
  std::size_t stopAfter = 0;   // stopRequested() is true from this many events on (0: never)

  std::optional<zip_component::ComponentInstance> resolveComponent(
      zip_component::ComponentReference reference) override;
  zip_component::EventOutcome fireEvent(zip_component::ComponentReference component,
                                        std::int32_t eventIndex, std::int32_t argument) override;
  bool windowExists(std::uintptr_t window) override;
  bool stopRequested() override { return stopAfter != 0 && percentages.size() >= stopAfter; }
};

}  // namespace extracttest
