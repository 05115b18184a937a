// The setup window's ZIP unit as tests, fuzz targets and benchmarks stand it
// in: it resolves, its window exists, and no handler is bound to
// extractProgress, as in the setup program.
#pragma once

#include <cstdint>

#include "unzip/zip_unit.h"

namespace testing_support {

// zipComponent's reference: the setup window and the unit's own identifier.
inline constexpr unzip::UnitReference kZipComponent{0x52010001, 0x160117e3};

class UnitWithoutHandler final : public unzip::UnitHost {
 public:
  bool resolveUnit(unzip::UnitReference reference, unzip::UnitInstance* instance) override {
    instance->reference = reference;
    instance->window = kWindow;
    return true;
  }
  unzip::EventOutcome fireEvent(unzip::UnitReference, std::int32_t, std::int32_t) override {
    return {false, false, false};
  }
  bool windowExists(std::uintptr_t window) override { return window == kWindow; }

 private:
  static constexpr std::uintptr_t kWindow = 1;
};

}  // namespace testing_support
