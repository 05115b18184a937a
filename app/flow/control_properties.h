// How the flow reads and writes the controls it uses: by (SetupWindow's id,
// control id, property number), through the platform.
#pragma once

#include <cstdint>
#include <string>

#include "app/setup_window.h"
#include "platform/kinds.h"
#include "platform/platform.h"

namespace app::flow {

// The install directory: the caption of pathLabel, read afresh at each use.
inline std::string installDirectory(platform::Platform& platform) {
  return platform.getProperty({kSetupWindowId, kPathLabel, platform::label_property::kCaption})
      .asText();
}

inline void setInstallDirectory(platform::Platform& platform, const std::string& directory) {
  platform.setProperty({kSetupWindowId, kPathLabel, platform::label_property::kCaption},
                       platform::Value::ofText(directory));
}

inline void setVisible(platform::Platform& platform, std::uint32_t controlId, bool visible) {
  platform.setProperty({kSetupWindowId, controlId, platform::kVisible},
                       platform::Value::logical(visible));
}

inline bool isVisible(platform::Platform& platform, std::uint32_t controlId) {
  return platform.getProperty({kSetupWindowId, controlId, platform::kVisible}).asInteger() != 0;
}

inline std::int32_t width(platform::Platform& platform, std::uint32_t controlId) {
  return platform.getProperty({kSetupWindowId, controlId, platform::kWidth}).asInteger();
}

inline void setWidth(platform::Platform& platform, std::uint32_t controlId, std::int32_t value) {
  platform.setProperty({kSetupWindowId, controlId, platform::kWidth}, platform::Value::integer(value));
}

}  // namespace app::flow
