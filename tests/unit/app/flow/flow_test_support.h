// What the flow's tests do with the recording fake platform besides its
// script: choose the install directory, read what the window shows, find
// commands in the log, and set the run's settings for one test.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/flow/run_settings.h"
#include "app/setup_window.h"
#include "fake_platform.h"
#include "platform/kinds.h"

namespace app::testing {

// The choose-location screen shows `directory`, which exists.
inline void chooseDirectory(FakePlatform& machine, const std::string& directory) {
  machine.window().set(kPathLabel, platform::label_property::kCaption, platform::Value::ofText(directory));
  machine.addPath(directory);
}

inline bool shown(FakePlatform& machine, std::uint32_t control) {
  return machine.window().get(control, platform::kVisible)->asInteger() != 0;
}

// Whether any logged command begins with `prefix`.
inline bool logged(const std::vector<std::string>& log, const std::string& prefix) {
  return std::any_of(log.begin(), log.end(),
                     [&](const std::string& entry) { return entry.rfind(prefix, 0) == 0; });
}

// The index of the first logged command beginning with `prefix`; the log's
// size when there is none.
inline std::size_t positionOf(const std::vector<std::string>& log, const std::string& prefix) {
  const auto found = std::find_if(log.begin(), log.end(),
                                  [&](const std::string& entry) { return entry.rfind(prefix, 0) == 0; });
  return static_cast<std::size_t>(found - log.begin());
}

inline bool logged(const FakePlatform& machine, const std::string& prefix) {
  return logged(machine.log(), prefix);
}
inline std::size_t positionOf(const FakePlatform& machine, const std::string& prefix) {
  return positionOf(machine.log(), prefix);
}

// Sets the run's settings for one test and puts the defaults back after it.
struct ScopedRunSettings {
  explicit ScopedRunSettings(const flow::RunSettings& settings) { flow::setRunSettings(settings); }
  ~ScopedRunSettings() { flow::setRunSettings({}); }
  ScopedRunSettings(const ScopedRunSettings&) = delete;
  ScopedRunSettings& operator=(const ScopedRunSettings&) = delete;
};

}  // namespace app::testing
