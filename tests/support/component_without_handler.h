// The setup window's ZIP component as tests, fuzz targets and benchmarks
// stand it in: it resolves, its window exists, and no handler is bound to
// extractProgress, as in the setup program.
#pragma once

#include <cstdint>
#include <optional>

#include "app/setup_window.h"
#include "zip_component/component_host.h"

namespace testing_support {

// zipComponent's reference: SetupWindow and the component's own identifier.
inline constexpr zip_component::ComponentReference kSetupZipComponent{app::kSetupWindowId,
                                                                      app::kZipComponent};

class ComponentWithoutHandler final : public zip_component::ComponentHost {
 public:
  std::optional<zip_component::ComponentInstance> resolveComponent(
      zip_component::ComponentReference reference) override {
    return zip_component::ComponentInstance{reference, kWindow};
  }
  zip_component::EventOutcome fireEvent(zip_component::ComponentReference, std::int32_t,
                                        std::int32_t) override {
    return {false, false, false};
  }
  bool windowExists(std::uintptr_t window) override { return window == kWindow; }

 private:
  static constexpr std::uintptr_t kWindow = 1;
};

}  // namespace testing_support
