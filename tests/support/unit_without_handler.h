// The setup window's ZIP unit as tests, fuzz targets and benchmarks stand it
// in: it resolves, its window exists, and no handler is bound to
// extractProgress, as in the setup program.
#pragma once

#include <cstdint>

#include "zip_component/component_host.h"

namespace testing_support {

// zipComponent's reference: the setup window and the unit's own identifier.
inline constexpr zip_component::UnitReference kZipComponent{0x52010001, 0x160117e3};

class UnitWithoutHandler final : public zip_component::UnitHost {
 public:
  bool resolveUnit(zip_component::UnitReference reference, zip_component::UnitInstance* instance) override {
    instance->reference = reference;
    instance->window = kWindow;
    return true;
  }
  zip_component::EventOutcome fireEvent(zip_component::UnitReference, std::int32_t, std::int32_t) override {
    return {false, false, false};
  }
  bool windowExists(std::uintptr_t window) override { return window == kWindow; }

 private:
  static constexpr std::uintptr_t kWindow = 1;
};

}  // namespace testing_support
